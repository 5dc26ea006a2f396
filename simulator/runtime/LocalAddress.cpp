#include "simulator/runtime/LocalAddress.h"

#include "simulator/ConfigJsonReader.h"

std::string getLocalIPv4Address() {
    const std::string& bound = ConfigJsonReader::getInstance()->getBindAddress();
    return bound.empty() ? std::string("127.0.0.1") : bound;
}
