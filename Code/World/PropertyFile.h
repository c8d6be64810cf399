// The reader of scenery property files: one block of lines per surface, in surface order.
//
// A blank line ends a block (two in a row make an empty one); the end of the file ends the last.
// A line is split into fields at single spaces: a land-type keyword in any case, then up to three
// numbers, or, for link-style keywords, another object's name and its one-based surface number.
// A line that holds only its block's number, or begins with '#', is passed over. A line of 256
// bytes or more ends the file. Bad lines are reported with the file's path as the title, and
// reading goes on.
#pragma once
#include "Code/World/SurfaceProperties.h"
#include "Technology/Code/Base/Os/IFile.h"

#include <string>
#include <vector>

class ILand;

namespace PropertyFile {

constexpr const char* UNRECOGNISED = "Unrecognised tokens: ";
constexpr const char* NO_SUCH_OBJECT = "No such object as ";
constexpr const char* NOT_ENOUGH_ARGUMENTS = "Not enough arguments in link-style attribute.";
// Links reach only the first objects of a level.
constexpr int MAX_LINKED_OBJECT = 127;

struct Contents {
    std::vector<SurfaceProperties> mySurfaces;
    // A surface carries INVISIBLE.
    bool myHasInvisible = false;
};

// Reads stream, named path in its reports. Links are resolved through land's object lookup;
// without a land no object can be named.
Contents Read(Os::IFile& stream, const std::string& path, const ILand* land);

// The file of a model path: folder + "/" + name + ".properties", as ".txt" when that exists,
// else ".dat".
std::string PathFor(const std::string& modelPath);

} // namespace PropertyFile
