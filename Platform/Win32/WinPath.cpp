// Case-insensitive path resolution and wildcard matching.
#include "Platform/Win32/WinPath.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace Platform::Win32 {

namespace {
// Finds the real spelling of a Windows-style path on a case-sensitive file system, and matches and
// orders file names without regard to case. ResolvePath tidies the separators, tries the path as
// spelt, and only if that fails walks it by component, reading a folder for each name not there as
// written. Lower is the case rule under the comparisons; it works on single bytes, so multi-byte
// UTF-8 letters are not folded as characters. Its cast is needed because tolower is undefined for
// negative values other than EOF.
char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool Exists(const std::string& path)
{
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    return ::lstat(path.c_str(), &info) == 0;
}

std::string Normalise(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\')
            c = '/';
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out += c;
    }
    return out;
}

// The entry of folder whose name equals component ignoring case, or empty.
std::string FindIgnoringCase(const std::string& folder, const std::string& component)
{
    // The folder is empty for the first component of a relative path, which means the current
    // directory.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return {};
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir)) {
        if (EqualIgnoringCase(entry->d_name, component))
            matches.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    if (matches.empty())
        return {};
    // readdir has no fixed order, so the smallest name in byte order is taken to make the choice
    // repeatable: Data wins over data.
    return *std::min_element(matches.begin(), matches.end());
}

bool MatchFrom(const char* name, const char* pattern)
{
    // Iterative matcher with one back-track point for the last '*'.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            // The star first takes nothing, and each later mismatch lets it take one character
            // more. For "aab" and "*ab", b fails against the second a, so the star takes the first
            // a and the rest fits.
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || (*pattern != '\0' && Lower(*pattern) == Lower(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern != nullptr) {
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}
} // namespace

std::string ResolvePath(const std::string& path)
{
    const std::string normal = Normalise(path);
    if (normal.empty() || Exists(normal))
        return normal;

    std::string resolved;
    size_t start = 0;
    if (normal[0] == '/') {
        resolved = "/";
        start = 1;
    }
    // Once a component is not found, its folder does not exist, so the later ones are not looked
    // up.
    bool lost = false;
    // The end itself is included: a path ending in a slash yields one last empty component, which
    // adds nothing.
    while (start <= normal.size()) {
        size_t end = normal.find('/', start);
        if (end == std::string::npos)
            end = normal.size();
        const std::string component = normal.substr(start, end - start);
        std::string next = component;
        if (!lost && !component.empty() && component != "." && component != "..") {
            const std::string candidate = resolved + component;
            if (!Exists(candidate)) {
                const std::string found = FindIgnoringCase(resolved, component);
                if (found.empty())
                    lost = true;
                else
                    next = found;
            }
        }
        resolved += next;
        if (end < normal.size())
            resolved += '/';
        start = end + 1;
    }
    return resolved;
}

bool MatchesWildcard(const std::string& name, const std::string& pattern)
{
    if (MatchFrom(name.c_str(), pattern.c_str()))
        return true;
    // "*.*" fails on "README" for want of a dot, so it is tried again as "*".
    const bool endsInDotStar = pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0;
    if (endsInDotStar && name.find('.') == std::string::npos)
        return MatchFrom(name.c_str(), pattern.substr(0, pattern.size() - 2).c_str());
    return false;
}

bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char x = Lower(a[i]);
        const char y = Lower(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // Names that differ only in case still get a fixed order, so two different names never compare
    // as equal.
    return a < b;
}

} // namespace Platform::Win32
