// The save file: the saved fields as one 709-byte little-endian record, written with every
// line feed stored as carriage return and line feed, and the two reference files.
#pragma once
#include "Code/Game/SavedGame.h"

#include <cstddef>
#include <string>

class GameData {
public:
    // How a load ended.
    enum class LoadResult {
        LOADED,
        // No file, or one that cannot be opened: "Can't open" was shown.
        MISSING,
        // Not a valid record: the file now stands aside under a ".bad" name.
        SET_ASIDE,
        // Not a valid record, and it could not be moved aside: it stays where it is.
        REFUSED,
    };

    static constexpr size_t RECORD_BYTES = 709;
    // Every record byte stored as two at most.
    static constexpr size_t MAX_FILE_BYTES = 2 * RECORD_BYTES;
    static constexpr const char* SAVE_PATH = "assets/Save/gamedata.dat";
    static constexpr const char* DEFAULT_PATH = "assets/Save/Default gamedata.dat";
    static constexpr const char* CHEAT_PATH = "assets/Save/Cheat gamedata.dat";

    // The fields in record order, each as its little-endian bytes.
    static std::string Encode(const SavedGame& fields);
    // Fills fields from a record of exactly RECORD_BYTES whose values are in range: difficulty
    // 0 to 2, keys -1 to 255, controllers -1 to 3, finite volumes 0 to 1, progress 0 to 24 and
    // every name nul-ended. False, leaving fields unchanged, for anything else.
    static bool Decode(const std::string& record, SavedGame& fields);
    // Each 0x0A of the record as 0x0D 0x0A.
    static std::string ToFileBytes(const std::string& record);
    // Each 0x0D before a 0x0A dropped; every other byte, a lone 0x0D and 0x1A included, kept.
    static std::string FromFileBytes(const std::string& bytes);

    // The factory settings; every level and unlock when allUnlocked.
    static void SetDefaults(SavedGame& fields, bool allUnlocked);

    // Writes the fields to path through a temporary file beside it that is flushed to disk and
    // renamed over it, so that the old file stays whole until the new one is. A read-only file
    // at path is left as it is. False on failure, reported on stderr; no box.
    static bool Save(const SavedGame& fields, const std::string& path = SAVE_PATH);
    // Reads at most MAX_FILE_BYTES + 1 bytes from path into the fields. A file that cannot be
    // opened shows "Can't open" with the path. One that is not exactly a valid record is kept:
    // renamed to the first free name of path + ".bad", ".bad2" to ".bad9", or left in place
    // when none can be had, said in one line on stderr. Unless LOADED the fields are unchanged.
    static LoadResult Load(SavedGame& fields, const std::string& path = SAVE_PATH);
    // The name a refused file at path is moved to: ".bad", then ".bad2" up to ".bad9"; empty
    // when every one is taken.
    static std::string FreeAsideName(const std::string& path);
    // The defaults set into fields and saved as the cheat file (allUnlocked) or the default
    // file, under root ("" the working folder).
    static bool WriteDefaults(SavedGame& fields, bool allUnlocked, const std::string& root = std::string());
};
