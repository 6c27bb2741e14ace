// The menu resources, as tables the window layer reads.
#pragma once
