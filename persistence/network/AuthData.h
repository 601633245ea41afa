#pragma once

#include <string>

namespace Services::Authentication {

// A credential: kept in memory, never logged.
class AuthData {
public:
    std::string Authentication;
};

// Holds nothing: kept as a type of its own for the code that names it.
class KeyChain {};

}  // namespace Services::Authentication
