#pragma once
#include <string>

// The address a development tool reaches the simulator at: the bind address
// when one is set, else "127.0.0.1", where the console and the file server
// then listen.
std::string getLocalIPv4Address();
