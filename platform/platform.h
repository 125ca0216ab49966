#pragma once
// Everything the program's handlers and windows stand on: the controls of a
// window toolkit, the windows themselves, and a few run-time services.
//
// Nothing here names a toolkit. A backend (platform/qt/ on Qt 6 Widgets,
// platform/win32/ on the Windows API) implements the control and window
// interfaces, its windows on the common part in form_base.h; the run-time
// services are plain C++ in platform/runtime/. Text is UTF-8 in std::string everywhere above a backend.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// ---------------------------------------------------------------------------
// Controls. Each holds a piece of the program's state; the handlers read and
// write it here and keep nothing of their own.

class Label {
public:
    virtual ~Label() = default;
    // The text on screen, which is the one painted last.
    virtual std::string text() const = 0;
    virtual void setText(std::string_view text) = 0;
    // While paced, changes of text are painted at most so many times a
    // second, and a change becomes the text when it is painted; the end of
    // pacing keeps the text on screen (PaintPace, paint_pace.h). A label that
    // is never shown paints nothing, and is never paced.
    virtual void setPaced(bool) {}
};

class Button {
public:
    virtual ~Button() = default;
    virtual std::string caption() const = 0;
    virtual void setCaption(std::string_view caption) = 0;
};

class TextBox {
public:
    virtual ~TextBox() = default;
    virtual std::string text() const = 0;  // as the user typed it
};

// An unsorted list of texts. Counts and indices are 16-bit, as in the list
// controls the program was first written for; -1 means "nothing selected".
// What the program keeps in it, and how many, is the winners list's rule
// (core/winners.h), not the control's.
class ListBox {
public:
    virtual ~ListBox() = default;
    virtual void append(std::string_view text) = 0;
    virtual void removeAt(std::int16_t index) = 0;  // indices outside the list are ignored
    virtual void clear() = 0;
    virtual std::int16_t selectedIndex() const = 0;
    virtual void clearSelection() = 0;
    virtual std::int16_t count() const = 0;
    virtual std::string itemAt(std::int16_t index) const = 0;
};

// While enabled, a tick arrives about every interval milliseconds on the
// user-interface thread.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setInterval(std::int32_t milliseconds) = 0;
    virtual std::int32_t interval() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool enabled() const = 0;
};

// What a box tells: a plain note (the export's "导出完毕"), or that
// something failed, with the system's warning icon so that the two are told
// apart at a glance.
enum class BoxKind { Note, Warning };

// A modal box with a text, a title and one OK button; returns once dismissed.
// The owner is the native handle of the window whose control asked for it
// (0: none); the box stays in front of that window.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void show(std::string_view text, std::string_view title, BoxKind kind = BoxKind::Note,
                      std::uintptr_t owner = 0) = 0;
    // The same box with the warning icon and the buttons 是 and 否, for a
    // failure that offers another way on. Returns true for 是; closing the
    // box (Esc, its close button) answers 否.
    virtual bool ask(std::string_view text, std::string_view title, std::uintptr_t owner = 0) = 0;
    // The system's own dialog for saving a file, opened in `folder` with
    // `fileName` filled in, modal over `owner`. Returns the full path the
    // user chose, or nothing when the dialog was cancelled.
    virtual std::optional<std::string> chooseSavePath(std::string_view folder, std::string_view fileName,
                                                      std::uintptr_t owner = 0) = 0;
};

// Hands a web address to the system's handler for it (normally the browser).
// The owner is the native handle of the window that asks. Returns false
// where the system plainly could not open it: on Linux, no xdg-open, or one
// that fails at once. On Windows the shell tells the user itself, and the
// answer is always true.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(std::uintptr_t ownerWindow, std::string_view httpsAddress) = 0;
};

// A random generator that is re-seeded from the clock before every draw.
class Random {
public:
    virtual ~Random() = default;
    virtual void reseedFromClock() = 0;
    virtual float next() = 0;  // uniform in [0, 1)
};

// ---------------------------------------------------------------------------
// Windows, described as data and built by a backend.

enum class ControlKind { Label, Button, ListBox, TextBox, Timer };

// Positions and sizes in twips (1/1440 inch) of the window's client area.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Font {
    std::span<const std::string_view> families;  // best first; the backend takes the first it has
    double points = 9.0;
    bool underline = false;
    int charset = 134;  // GB2312, for toolkits that choose glyphs by character set
};

enum class Align { Left, Center };

struct Control {
    ControlKind kind;
    std::string_view name;  // Command1, Label2, ...
    std::string_view text;  // stored caption or text
    Rect rect;
    Font font;
    int tabIndex = -1;                     // -1: not in the tab order (timers)
    std::string_view accessibleName = {};  // for screen readers, where the control shows no text of its own
    bool link = false;                     // a clickable label that looks like a web link
    Align align = Align::Left;
};

struct Window {
    std::string_view name;   // Form1, Form2
    std::string_view title;  // the stored title; may be replaced at run time
    Rect rect;               // stored place and client-area size
    Font font;               // the window's own font
    std::span<const Control> controls;
};

// A built window. It exists hidden until shown, and is destroyed with this
// object. Control lookups name a control of the window's description; asking
// for one it does not have is a programming error and aborts.
class Form {
public:
    virtual ~Form() = default;

    virtual Label& label(std::string_view name) = 0;
    virtual Button& button(std::string_view name) = 0;
    virtual TextBox& textBox(std::string_view name) = 0;
    virtual ListBox& listBox(std::string_view name) = 0;
    virtual Timer& timer(std::string_view name) = 0;

    // Clicks on buttons and labels, ticks of timers.
    virtual void onEvent(std::string_view control, std::function<void()> handler) = 0;
    // The user closed the window with its close box. The handler may destroy
    // this Form.
    virtual void onClose(std::function<void()> handler) = 0;

    virtual void show() = 0;  // modeless: returns at once
    virtual void setTitle(std::string_view title) = 0;
    virtual std::string title() const = 0;
    virtual void setFocus(std::string_view control) = 0;
    virtual std::uintptr_t nativeHandle() = 0;
};

class Toolkit {
public:
    virtual ~Toolkit() = default;
    virtual std::unique_ptr<Form> load(const Window& description) = 0;  // built hidden
    virtual MessageBox& messageBox() = 0;
    virtual int run() = 0;    // the event loop; returns when quit() was called
    virtual void quit() = 0;  // ends the program once the current event is handled
};

// ---------------------------------------------------------------------------
// Run-time services (platform/runtime/).

// The leading number of a text, as a double; 0 when the text starts with none.
// Leading blanks are skipped, and so are the invisible characters that text
// pasted from elsewhere often starts with (no-break and zero-width spaces,
// the byte-order mark, other Unicode spaces, controls). Full-width digits,
// signs, point and blanks, as a Chinese input method types them, count as
// their ASCII forms.
double numberFromText(std::string_view text);

// Round to nearest with ties to even. Values outside the type's range give its
// nearest limit; NaN gives 0.
std::int16_t roundToInt16(double value);
std::int32_t roundToInt32(double value);

// A number in decimal digits. (std::to_string would bring the C library's
// printf into the Windows exe, some 8 KB of it.)
std::string decimal(unsigned long n);

// A generator seeded once from the operating system's entropy. Re-seeding
// mixes the clock into the state it has, so re-seeding twice within one clock
// tick still gives two different draws.
std::unique_ptr<Random> makeSystemRandom();

// Paths are UTF-8 text in the system's own form, with its separator between
// the names.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The folder that holds the program's executable.
std::string programFolder();

// Whether a folder is one of the system's own, no place for a file of the
// user's, whoever may write there: on Linux where installed programs live
// (/usr/bin, /opt/...); on Windows, where the program is one exe the user
// puts where they like, the temporary folder and the folders in it, where a
// program started from inside a zip runs from a copy that is deleted later.
bool isSystemFolder(std::string_view folder);

// The user's documents folder: on Linux the desktop's (XDG_DOCUMENTS_DIR of
// user-dirs.dirs), or the home folder where there is none; on Windows the
// Documents known folder. Empty when the system names none.
std::string documentsFolder();

// The system's handler for web addresses, reached without a command shell.
std::unique_ptr<UrlOpener> makeSystemUrlOpener();

// Text in a code page, for files and system calls that take narrow text.
// Nothing is returned when a character of the text has no form in it.
enum class CodePage {
    Ansi,   // the system's: CP_ACP on Windows, the locale's character set elsewhere
    Gbk936  // code page 936, the ANSI code page of Simplified Chinese Windows
};
std::optional<std::string> toCodePage(std::string_view utf8, CodePage codePage);

// Why writing a file failed, in the terms the program explains to the user.
enum class FileProblem {
    None,
    NoPermission,  // the user may not write there
    ReadOnlyDisk,  // the folder is on a read-only disk or file system
    DiskFull,
    TooLarge,        // past the file-size limit the system sets the process
    NoFolder,        // the folder is not there
    FolderInTheWay,  // a folder has the file's name
    InUse,           // another program holds the file open (WPS and Excel do, while it is open there)
    ForeignLink,     // a link another user put in a shared folder (as /tmp), which is not followed
    PathTooLong,     // longer than the system takes (260 characters on Windows)
    Blocked,         // the system's protection of the folder (Windows' 受控制文件夹的访问) refused the program
    Other
};

struct FileError {
    FileProblem problem = FileProblem::None;
    unsigned long systemCode = 0;  // errno or GetLastError(), for the user to quote
    bool creating = false;         // the new file could not be created in the folder at all
    std::string folder;            // the folder it was to go in, where a link led elsewhere too
    bool oldFileGone = false;      // the old file was already removed or renamed when the replacement failed
    explicit operator bool() const { return problem != FileProblem::None; }
};

// Puts a file with exactly these bytes at `path`, replacing any file there.
// The bytes go to a new file in the same folder first, which then takes the
// old one's place in one step: `path` holds either all of its old contents
// or all of the new, never part of either, and a failure leaves nothing
// behind. (On Windows the system may report the old file already removed
// or renamed when it could not put the new one in its place; the new one is
// then moved in, and should that fail too, the error says the old file is
// gone and the new one stays beside it under its temporary name.) A
// replacement that another program (a scanner, the indexer, another copy of
// this one) holds up for a moment is tried again for about a second. Where `path` is a symbolic link, the file it
// points to is the one replaced, in its own folder, and the link stays. A write past the process's file-size limit
// fails with TooLarge, where SIGXFSZ is ignored, as the Linux program's toolkit does at its start. On Windows the file
// keeps what Windows' own editors keep of it: its attributes (hidden, system), its access rights and its creation time.
FileError replaceFile(std::string_view path, std::string_view bytes);

// Whether a file (or a link to one) is at `path`.
bool isFile(std::string_view path);

// Whether `path` is a file (or a link to one) marked read-only: without any
// write permission on POSIX systems, with the read-only attribute on
// Windows. Such a file is one to keep, whoever may write over it.
bool isReadOnlyFile(std::string_view path);

// ---------------------------------------------------------------------------
// Units. Layouts are in twips and points; backends draw in pixels at a
// scale: 1 for logical pixels at 96 dots per inch, dpi / 96 on Windows, and
// smaller where a window would not fit its screen. Both are rounded to the
// nearest pixel, halves away from zero, as Windows' MulDiv rounds.

// Twips at `scale`: 15 twips to a pixel at scale 1.
inline int pixels(int twips, double scale = 1.0) { return static_cast<int>(std::lround(twips * scale / 15.0)); }
// Points at `scale`: 72 points to 96 pixels at scale 1.
inline int pixelsForPoints(double points, double scale = 1.0) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0 * scale));
}

}  // namespace platform
