// Inside the window layer: the termination signals as close requests.
#pragma once

// Called by main once the application exists: SIGINT, SIGTERM and SIGHUP
// become the windows' close requests, handled on the window thread.
void Wow_SignauxInstalle();
