#pragma once

#include <filesystem>
#include <string>

// The rules a path's text is read by, cut and joined by: functions of the
// text (absoluteFolder also of the working folder; the standard's cuts follow
// the build's own std::filesystem), the rules of either system tried on any
// build (PlatformRules.cpp). Three cuts stand side by side, since their callers
// need their differences: parentFolder/entryName (a long form's root is a
// folder), standardParentPath/standardFileName (the standard's cut: that
// root is the volume) and cutAtEitherSeparator (the text as it is, a '\'
// cutting on POSIX too).
namespace qent::platform {

// Which system's rules a function applies: the build's own by default.
enum class PathRules { posix, windows };
#if defined(_WIN32)
constexpr PathRules kPathRules = PathRules::windows;
#else
constexpr PathRules kPathRules = PathRules::posix;
#endif

// Whether `path` stands as it is, never joined to the folder it is named in.
// POSIX: a leading '/', or a drive letter, ':' and '\\' (the engines' rule on
// every system). Windows: a drive and its root ("C:\", "C:/"), a share
// ("\\server\share\...", also written with '/'), the system's own forms
// ("\\?\...", "\\.\...") and a path from the root of the current drive
// ("\plans", "/plans"). A drive without its root ("C:plans") is not: it
// names a folder relative to a current folder the library does not know, so
// joined to a folder it makes a name the system refuses, and the run names it.
bool isAbsolutePath(const std::string& path, PathRules rules = kPathRules);
// Whether `path` names a drive without its root ("C:plans", "C:a.json"): a
// path from the current folder the process keeps for that drive, which the
// library does not know (from a working folder on another drive, "C:a.json"
// is a file at the root of C:). Never under the POSIX rules, where "C:" is
// part of a name.
bool isDriveRelative(const std::string& path, PathRules rules = kPathRules);
// The spaces and dots that Windows drops from the last name of the folder
// `path` but not from the paths joined to it (" ", "..", ". "), or empty when
// the folder holds its files: at the end of a path Windows drops the spaces
// and dots a name ends with, and inside one a single dot, so "C:\plan 3 " is
// found as "C:\plan 3", while in "C:\plan 3 \Lage" the name "plan 3 " is kept
// and names a folder that is not there ("C:\plan 3.\Lage" is "C:\plan 3\Lage").
// Never under the POSIX rules, nor in the long form, where the system keeps
// every name as written.
std::string droppedNameEnding(const std::string& path, PathRules rules = kPathRules);

// Whether `path` opens with two separators under the Windows rules, either
// one or both written '/' ("\\server\share", "//server/share", "\/server"):
// the start of a share's name and of the system's own forms ("\\?\",
// "\\.\"). Folded into one separator it would name a path from the root of
// the current drive ("/server/share"), another place. Never under the POSIX
// rules, where "//" is the root like "/".
bool opensWithTwoSeparators(const std::string& path, PathRules rules = kPathRules);
// Whether `path` is in one of the system's own forms: the long form
// ("\\?\C:\...", "\\?\UNC\server\share\..."), in which Windows resolves
// nothing ('/' is an ordinary character there, and "." and ".." are names),
// or the device form ("\\.\C:\...", also written "//./" or "//?/"), which
// the library reads as the long form: resolved by the library and handed to
// the system in the long form (systemPathText), so that both forms reach the
// same files. Never under the POSIX rules.
bool isLongForm(const std::string& path, PathRules rules = kPathRules);
// A path in the system's own forms with '\' between its names and its "."
// and ".." resolved in the text, never above the form's root (its drive,
// volume or share), as the system resolves a path in any other form, its
// opening "\\?\", or "\\.\" for the device form; any other path as it is.
std::string resolvedLongForm(const std::string& path, PathRules rules = kPathRules);
// The text the system's calls (and the toolkit's) are given for `path`:
// resolvedLongForm, and a device form that reaches a drive's, a volume's or
// a share's files in the long form ("\\.\C:\a\..\b" is "\\?\C:\b"). The
// system would resolve a device form once more, and its ".." climbs above the
// drive there, into the devices ("\\.\C:\..\COM1" is the port). A device
// form that names a device ("\\.\NUL", "\\.\COM1") stays as it is.
std::string systemPathText(const std::string& path, PathRules rules = kPathRules);
// `file` named in the folder `folder`: the library's one join of a folder and
// a name, as every reader and writer of a session's paths joins them.
// - `file` itself when it is absolute, `file` when `folder` is empty;
// - a folder in the long form, or `file` in it: joined with '\' and resolved
//   (resolvedLongForm) before it is handed on;
// - a folder that ends in a separator, a root among them ("/", "C:\",
//   "\\server\share\"): `file` after that separator, never a second one
//   ("//b" begins a share's name on Windows);
// - under the Windows rules a drive without its root ("C:"): `file` after it
//   ("C:b"), an entry of the drive's current folder, which "C:" names;
// - else the two joined with '/', which both systems read as a separator.
std::string joinedPath(const std::string& folder, const std::string& file, PathRules rules = kPathRules);
// `folder`, '/' and `name`, the texts as they are: a folder joined to a name
// that is relative by construction (a generated name, a sub-folder that may
// begin with '/'), or a text that goes into a message, a list or a written
// file as the user gave its parts. joinedPath reads its two texts as a
// session's paths instead and so may give another text.
std::string slashJoined(const std::string& folder, const std::string& name);
// `path` written with the one separator `like` is written with, under the
// Windows rules: each '/' made '\' when `like` holds '\' and no '/', each
// '\' made '/' when it holds '/' and no '\'; else, and under the POSIX rules
// (where '\' is a character of a name), `path` as it is. A path joined from
// a folder and a relative path the user wrote with the other separator
// ("C:\demo" and "output/kernels") is so named in one form.
std::string inSeparatorOf(const std::string& like, const std::string& path, PathRules rules = kPathRules);
// `path` with its "." and ".." resolved and its separators the system's, as
// std::filesystem's lexically_normal gives it, except that a path in the
// system's own forms ("\\?\", "\\.\") is resolved as resolvedLongForm
// resolves it, its opening kept, where lexically_normal takes one of its
// backslashes for a separator to drop and prints "\\?\C:\x" as "\?\C:\x".
std::filesystem::path lexicallyNormal(const std::filesystem::path& path);

// A file's folder and its name there, and the two joined again, as the group
// commit's records name their files (CommitRecord.cpp): the standard's
// parent_path, filename and operator/, except for a path in the long form,
// which is resolved (resolvedLongForm) and cut at its last '\', never inside
// its root ("\\?\C:\x.json" is in "\\?\C:\"), and joined with '\'. mingw's
// std::filesystem keeps no long form's opening: cut and joined by it, a
// record named after "\\?\C:\work\x.json" would be "C:\?\C:\work\x.json...",
// one backslash lost. The folder of a plain name is empty.
std::string parentFolder(const std::string& file, PathRules rules = kPathRules);
std::string entryName(const std::string& file, PathRules rules = kPathRules);
std::string pathInFolder(const std::string& folder, const std::string& name, PathRules rules = kPathRules);
// A path's folder and its last name as the standard's parent_path and
// filename cut it on this build, after pathFromUtf8 (which resolves a long
// form on Windows): the long form at its last '\' too, so that
// "\\?\C:\x.json" is "x.json" in the volume "\\?\C:", where parentFolder
// gives the root folder "\\?\C:\". The folder whose lock guards an output,
// and the folder and name the engine's loaders are given, are cut so.
std::string standardParentPath(const std::string& file);
std::string standardFileName(const std::string& file);
// `path` cut after its last '/' or '\' under the rules of either system (a
// backslash cuts on POSIX too, as the toolkit and the attitude configuration
// read their names): `folder` up to that separator and with it ("C:\x\" of
// "C:\x\a.bsp", "/" of "/a"), `name` after it; `folder` empty and `name` the
// whole text where there is neither ("C:a.bsp" too). The text is cut as it
// is, a long form at its last '\', which for a file below its root is after
// the root's own ("\\?\C:\" and "a.bsp").
struct CutAtSeparator {
  std::string folder;
  std::string name;
  // `folder` without the separator it ends with ("C:\x" of "C:\x\a.json",
  // "a\b" of "a\b/c"), as the engine's readers name a file's folder: empty
  // where there is no separator, and for a name at the root too ("" of
  // "/a.json").
  std::string folderBeforeSeparator() const {
    return folder.empty() ? folder : folder.substr(0, folder.size() - 1);
  }
};
CutAtSeparator cutAtEitherSeparator(const std::string& path);
// Where the symbolic link `link` holding the text `target` leads: `target`
// when the system reads it as absolute, else `target` from the link's own
// folder (parentFolder, pathInFolder).
std::string linkedPath(const std::string& link, const std::string& target);
// The path of `to` from the folder `from`, both absolute and normal, as the
// standard's lexically_relative gives it: "." for the folder itself, empty
// where there is none (two drives of Windows).
std::string relativePath(const std::string& from, const std::string& to);
// A folder absolute and normal, as the standard's absolute and lexically
// normal forms give it (from the current folder for a relative one), without
// a separator at its end but a root's; a folder in the long form, absolute
// already, resolved in its text (resolvedLongForm).
std::string absoluteFolder(const std::string& folder, PathRules rules = kPathRules);

// The device a Windows path names: the one its last part reserves in every
// folder ("CON", "PRN", "AUX", "NUL", the console's "CONIN$" and "CONOUT$",
// "COM0" to "COM9", "COM¹", "COM²", "COM³" and the same of "LPT", in any
// letter case, with any extension and trailing dots or spaces: "aux.json",
// "com1.csv", "Nul. ", "lpt²"), upper-cased; or, for a path in the system's
// own forms whose root is no drive, volume or share, that root, as written
// ("\\.\PhysicalDrive0", "\\.\pipe\x", the volume "\\.\C:" itself) or as
// its reserved name ("\\.\nul" is "NUL"). Empty when `path` names no device
// (always under the POSIX rules, where these are ordinary names).
std::string reservedDeviceName(const std::string& path, PathRules rules = kPathRules);

}  // namespace qent::platform
