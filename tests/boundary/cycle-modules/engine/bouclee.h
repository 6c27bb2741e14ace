// A planted fault: the two modules include each other.
#pragma once
