// The dialog templates, as tables the window layer reads.
#pragma once
