// The record of a processor fault turned into an exception: what was raised and where.
#pragma once
#include <string>

// Thrown by value by the crash translator; no base class, so handlers for Exception pass it by.
struct CrashException {
    // The fault's name followed by " was raised".
    std::string myMessage;
    // The library and object file that hold the faulting code, or "Unknown".
    std::string myObject;
    // The readable name of the faulting function, or "Unknown".
    std::string myFunction;
};
