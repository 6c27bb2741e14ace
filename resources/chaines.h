// The string table.
#pragma once
