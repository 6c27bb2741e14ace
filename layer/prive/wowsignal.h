// Inside the window layer: the termination signals as close requests.
#pragma once

// Called by main once the application exists: SIGINT, SIGTERM and SIGHUP
// become the windows' close requests, handled on the window thread, and a
// write to a closed connection fails instead of raising SIGPIPE.
void Wow_SignauxInstalle();
