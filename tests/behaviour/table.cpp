#include "tests/behaviour/table.h"

#include "core/roster.h"
#include "forms/build_settings.h"
#include "forms/layout.h"

#include <algorithm>
#include <random>

namespace behaviour {
namespace {

namespace role = forms::role;
using fakes::valueFor;

std::string entry(int k) { return std::string(core::kRoster[static_cast<std::size_t>(k - 1)]); }

// The draws give these entries in turn, over and over.
void drawInTurn(Driver& p, std::initializer_list<int> ks) {
    p.random().values.clear();
    for (const int k : ks) p.random().values.push_back(valueFor(k));
    p.random().cycle = true;
}

// The list as the teacher builds it: a draw, then 添加标签, for each entry.
void addDrawn(Driver& p, std::initializer_list<int> ks) {
    for (const int k : ks) {
        p.random().values = {valueFor(k)};
        p.random().cycle = false;
        p.press(role::kDraw);
        p.press(role::kAddShownName);
    }
}

std::vector<std::string> entriesOf(std::initializer_list<int> ks) {
    std::vector<std::string> out;
    for (const int k : ks) out.push_back(entry(k));
    return out;
}

void startsAtItsStoredValues(Driver& p) {
    EXPECT_EQ(p.mainTitle(), "青禾抽签 V" + std::string(forms::kVersion)) << "the title repeats the settings' version";
    EXPECT_EQ(p.onScreen(), "");
    EXPECT_TRUE(p.entries().empty());
    EXPECT_EQ(p.speedText(), "10");
    EXPECT_EQ(p.caption(role::kStartStop), "开始");
    EXPECT_FALSE(p.timerRunning());
    EXPECT_TRUE(p.settingsLoaded()) << "loaded at start, for the version";
    EXPECT_EQ(p.settingsWindowsShown(), 0);
}

// Each press of 抽签 shows its draw at once; the list is left alone. The
// last entry of the roster comes up as any other.
void drawShowsEachDrawAtOnce(Driver& p) {
    p.random().values = {valueFor(5), valueFor(43), valueFor(1), valueFor(1)};
    for (const int k : {5, 43, 1, 1}) {
        p.press(role::kDraw);
        EXPECT_EQ(p.onScreen(), entry(k));
    }
    EXPECT_EQ(p.random().reseeds, 4) << "re-seeded before every draw";
    EXPECT_TRUE(p.entries().empty()) << "a draw never touches the list";
}

// Rolling at the stored speed: names change about every 10 ms, the name on
// screen keeps changing for the whole roll, the speed box is read at the
// start only, and at 停止 the name on screen stays and is the one added.
void rollingStartsTicksAndStopsOnTheNameOnScreen(Driver& p) {
    drawInTurn(p, {1, 2, 3, 4, 5, 6, 7});
    p.random().logging = false;
    p.press(role::kStartStop);
    EXPECT_EQ(p.caption(role::kStartStop), "停止");
    EXPECT_TRUE(p.timerRunning());
    EXPECT_EQ(p.timerInterval(), 10);
    p.typeSpeed("500");
    for (int slice = 1; slice <= 10; ++slice) {
        const std::size_t before = p.painted().size();
        const std::string was = p.onScreen();
        p.wait(100);
        const auto painted = p.painted();
        EXPECT_TRUE(std::any_of(painted.begin() + static_cast<long>(before), painted.end(),
                                [&](const std::string& name) { return name != was; }))
            << "the name on screen stood still from " << (slice - 1) * 100 << " to " << slice * 100 << " ms";
    }
    EXPECT_GE(p.random().reseeds, 40) << "draws 10 ms apart";

    p.press(role::kStartStop);
    EXPECT_EQ(p.caption(role::kStartStop), "开始");
    EXPECT_FALSE(p.timerRunning());
    EXPECT_EQ(p.timerInterval(), 10) << "a stop leaves the interval";
    const int draws = p.random().reseeds;
    const std::size_t paints = p.painted().size();
    const std::string stoppedOn = p.onScreen();
    p.wait(200);
    EXPECT_EQ(p.random().reseeds, draws) << "no draw after the stop";
    EXPECT_EQ(p.painted().size(), paints) << "no paint after the stop";
    EXPECT_EQ(p.onScreen(), stoppedOn);
    p.press(role::kAddShownName);
    p.clickShownName();
    EXPECT_EQ(p.entries(), (std::vector<std::string>{stoppedOn, stoppedOn}));
    // Stopped, a draw shows at once again, however soon after the last.
    p.random().values = {valueFor(30), valueFor(31)};
    p.random().cycle = false;
    p.press(role::kDraw);
    EXPECT_EQ(p.onScreen(), entry(30));
    p.press(role::kDraw);
    EXPECT_EQ(p.onScreen(), entry(31));

    // The next start reads the box again: 500 ms apart.
    const int beforeRestart = p.random().reseeds;
    p.press(role::kStartStop);
    EXPECT_EQ(p.timerInterval(), 500);
    p.wait(1200);
    p.press(role::kStartStop);
    EXPECT_GE(p.random().reseeds - beforeRestart, 1);
    EXPECT_LE(p.random().reseeds - beforeRestart, 4);
}

// What the speed box holds, as typed, and the interval a start sets: its
// leading number rounded to nearest with ties to even, within 10 ms and one
// minute. Every start rolls.
void theSpeedIsReadWithinItsBounds(Driver& p) {
    const struct {
        const char* typed;
        int interval;
    } cases[] = {
        // The reading itself has its unit tests; on screen, what the box
        // hands on as typed: a rounding, both bounds, what an input method
        // types and what a paste brings in front.
        {"10", 10},
        {"12.5", 12},
        {"0", 10},
        {"60001", 60000},
        {"１２５", 125},  // full-width, as a Chinese input method types it
        {"\u00A0"
         "500",
         500},  // pasted with a no-break space in front
    };
    for (const auto& c : cases) {
        const std::string context = std::string(" (speed \"") + c.typed + "\")";
        p.typeSpeed(c.typed);
        EXPECT_EQ(p.speedText(), c.typed) << context;
        p.press(role::kStartStop);
        EXPECT_EQ(p.caption(role::kStartStop), "停止") << context;
        EXPECT_TRUE(p.timerRunning()) << context;
        EXPECT_EQ(p.timerInterval(), c.interval) << context;
        p.press(role::kStartStop);
        EXPECT_FALSE(p.timerRunning()) << context;
    }
}

// At 速度 10, 30 and 100, adds at random moments of a roll, by the button
// and by a click on the name, each add the name painted last; rolling goes on.
void addsWhileRollingTakeTheNamePaintedLast(Driver& p) {
    drawInTurn(p, {3, 9, 14, 27, 31, 38, 43, 1, 20, 11, 5});
    p.random().logging = false;
    for (const char* speed : {"10", "30", "100"}) {
        const std::string context = std::string(" (speed ") + speed + ")";
        p.typeSpeed(speed);
        p.press(role::kStartStop);
        std::minstd_rand moments(static_cast<unsigned>(std::stoi(speed)));
        for (int i = 0; i < 8; ++i) {
            p.wait(5 + static_cast<int>(moments() % 90));
            const std::string seen = p.onScreen();
            if (i % 2 == 0)
                p.press(role::kAddShownName);
            else
                p.clickShownName();
            ASSERT_FALSE(p.entries().empty()) << context;
            EXPECT_EQ(p.entries().back(), seen) << "add " << i << context;
        }
        EXPECT_TRUE(p.timerRunning()) << "rolling goes on" << context;
        p.press(role::kStartStop);
    }
}

// 抽签 while rolling shows its name within one period of the pace; the
// timer draws on.
void aDrawWhileRollingShowsAtOnce(Driver& p) {
    p.random().values = {valueFor(7)};
    p.typeSpeed("500");
    p.press(role::kStartStop);
    p.wait(50);
    p.random().values = {valueFor(9)};
    p.press(role::kDraw);
    p.wait(50);
    EXPECT_EQ(p.onScreen(), entry(9));
    const int draws = p.random().reseeds;
    p.random().values = {valueFor(12)};
    p.wait(600);
    EXPECT_GT(p.random().reseeds, draws) << "the timer still draws";
    EXPECT_EQ(p.onScreen(), entry(12));
    p.press(role::kStartStop);
}

// 添加标签 and a click on the name add the name shown; a double click adds
// it once; a right click, or a press dragged off the name, adds nothing;
// with no name shown nothing is added.
void addByTheButtonAndByAClickOnTheName(Driver& p) {
    p.press(role::kAddShownName);
    p.clickShownName();
    EXPECT_TRUE(p.entries().empty()) << "nothing shown yet";

    p.random().values = {valueFor(3), valueFor(10), valueFor(7)};
    p.press(role::kDraw);
    p.press(role::kAddShownName);
    p.press(role::kDraw);
    p.clickShownName();
    p.clickShownName();  // the same name twice
    p.doubleClickShownName();
    p.rightClickShownName();
    p.pressShownNameReleaseOff();
    p.press(role::kDraw);
    p.press(role::kAddShownName);
    EXPECT_EQ(p.entries(), entriesOf({3, 10, 10, 10, 7}));
    EXPECT_EQ(p.selectedEntry(), -1);
    EXPECT_EQ(p.onScreen(), entry(7)) << "an add leaves the name";
}

// 删除选中 takes the entry chosen, the first, one in the middle or the
// last; the others keep their order, and nothing is selected afterwards.
void removeTakesTheSelectedEntry(Driver& p) {
    for (const int chosen : {0, 1, 2}) {
        const std::string context = " (entry " + std::to_string(chosen) + ")";
        p.press(role::kClearList);
        addDrawn(p, {4, 8, 15});
        p.press(role::kRemoveSelected);
        EXPECT_EQ(p.entries().size(), 3u) << "nothing selected: nothing removed" << context;
        p.selectEntry(chosen);
        ASSERT_EQ(p.selectedEntry(), chosen) << context;
        p.press(role::kRemoveSelected);
        std::vector<std::string> left = entriesOf({4, 8, 15});
        left.erase(left.begin() + chosen);
        EXPECT_EQ(p.entries(), left) << context;
        EXPECT_EQ(p.selectedEntry(), -1) << context;
        p.press(role::kRemoveSelected);
        EXPECT_EQ(p.entries(), left) << "a second press takes nothing the teacher did not choose" << context;
    }
}

void clearListEmptiesIt(Driver& p) {
    addDrawn(p, {2, 2, 6});
    p.press(role::kClearList);
    EXPECT_TRUE(p.entries().empty());
    p.press(role::kClearList);
    EXPECT_TRUE(p.entries().empty());
    EXPECT_EQ(p.onScreen(), entry(6)) << "the name stays";
    EXPECT_TRUE(p.boxes().empty()) << "no command asks or tells anything";
}

// 清除标签 empties the name on screen at once (within one period while
// rolling) and leaves the list; an add then adds nothing.
void clearTheShownName(Driver& p) {
    addDrawn(p, {11});
    p.press(role::kClearShownName);
    EXPECT_EQ(p.onScreen(), "");
    p.press(role::kAddShownName);
    p.clickShownName();
    EXPECT_EQ(p.entries(), entriesOf({11}));

    p.random().values = {valueFor(12)};
    p.typeSpeed("500");
    p.press(role::kStartStop);
    p.press(role::kDraw);
    p.press(role::kClearShownName);
    p.wait(50);
    EXPECT_EQ(p.onScreen(), "");
    p.press(role::kAddShownName);
    EXPECT_EQ(p.entries(), entriesOf({11}));
    p.press(role::kStartStop);
}

std::string lines(Driver& p, const std::vector<std::string>& entries) {
    std::string out;
    for (const auto& e : entries) out += p.ansi(e) + "\r\n";
    return out;
}

// The list in the system's code page, a line each, in list order; the box
// says done once the file is there; the list, its selection and the name
// stay. An empty list gives an empty file.
void exportWritesTheListAndSaysDone(Driver& p) {
    addDrawn(p, {20, 1, 20, 43});
    p.selectEntry(1);
    p.press(role::kExport);
    ASSERT_EQ(p.boxes().size(), 1u);
    EXPECT_EQ(p.boxes()[0].text, "导出完毕");
    EXPECT_EQ(p.boxes()[0].title, "提示");
    EXPECT_EQ(p.listFile(), lines(p, entriesOf({20, 1, 20, 43})));
    EXPECT_EQ(p.entries(), entriesOf({20, 1, 20, 43}));
    EXPECT_EQ(p.selectedEntry(), 1);
    EXPECT_EQ(p.onScreen(), entry(43));

    p.press(role::kClearList);
    p.press(role::kExport);
    ASSERT_EQ(p.boxes().size(), 2u);
    EXPECT_EQ(p.boxes()[1].text, "导出完毕");
    EXPECT_EQ(p.listFile(), "") << "an empty list replaces the file with an empty one";
}

// An export that cannot write says so, names where it was to go, says the
// list is still in the window, never says done, and leaves the list; the
// box's offer of another place declined, a box says the list was not saved.
void aFailedExportSaysSoAndNamesTheFolder(Driver& p) {
    addDrawn(p, {2});
    p.blockListFile();
    p.press(role::kExport);
    ASSERT_EQ(p.boxes().size(), 2u);
    const Box box = p.boxes()[0];
    EXPECT_EQ(box.text.rfind("导出失败", 0), 0u) << box.text;
    EXPECT_NE(box.text.find(p.programFolder()), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("\n窗口里的名单还在，没有丢失。\n"), std::string::npos) << box.text;
    EXPECT_EQ(box.text.find("导出完毕"), std::string::npos) << box.text;
    EXPECT_EQ(box.title, "提示");
    EXPECT_EQ(p.boxes()[1].text.rfind("名单没有导出。\n窗口里的名单还在", 0), 0u) << p.boxes()[1].text;
    EXPECT_EQ(p.entries(), entriesOf({2}));
}

// 设置 shows the one settings window, however often pressed; its close box
// unloads it; 设置 brings it back with its stored texts, and the main
// window works on.
void settingsOpenCloseAndReopen(Driver& p) {
    p.press(role::kOpenSettings);
    p.press(role::kOpenSettings);
    EXPECT_EQ(p.settingsWindowsShown(), 1);
    EXPECT_EQ(p.settingsVersion(), forms::kVersion);
    p.closeSettings();
    EXPECT_FALSE(p.settingsLoaded()) << "closing unloads it";
    EXPECT_EQ(p.settingsWindowsShown(), 0);
    p.press(role::kDraw);
    EXPECT_EQ(p.onScreen(), entry(1)) << "the main window works on";
    p.press(role::kOpenSettings);
    EXPECT_EQ(p.settingsWindowsShown(), 1);
    EXPECT_EQ(p.settingsVersion(), forms::kVersion);
}

// 退出 and the main window's close box end the program, the settings
// window open or not.
void leaveByTheButton(Driver& p) {
    p.press(role::kOpenSettings);
    EXPECT_TRUE(p.leave(false));
}
void leaveByTheCloseBox(Driver& p) {
    p.press(role::kOpenSettings);
    EXPECT_TRUE(p.leave(true));
}

// 抽签 has the focus at start, so the space bar draws.
void focusAtStartIsOnTheDrawButton(Driver& p) {
    EXPECT_EQ(p.focused(), role::kDraw);
    p.key(Key::Space);
    EXPECT_EQ(p.onScreen(), entry(1));
    EXPECT_EQ(p.focused(), role::kDraw);
}

// Enter and the number pad's Enter press the focused button, as the space
// bar does, and do nothing in the speed box.
void enterPressesTheFocusedButton(Driver& p) {
    for (const Key enter : {Key::Enter, Key::KeypadEnter}) {
        const std::string context = enter == Key::Enter ? " (Enter)" : " (the number pad's Enter)";
        p.random().values = {fakes::valueFor(7)};
        p.focus(role::kDraw);
        p.key(enter);
        EXPECT_EQ(p.onScreen(), entry(7)) << "on 抽签" << context;
        p.focus(role::kStartStop);
        p.key(enter);
        EXPECT_EQ(p.caption(role::kStartStop), "停止") << "on 开始" << context;
        p.key(enter);
        EXPECT_EQ(p.caption(role::kStartStop), "开始") << "on 停止" << context;
        p.focus(role::kClearShownName);
        p.key(enter);
        EXPECT_EQ(p.onScreen(), "") << "on 清除标签" << context;
        p.focus(role::kSpeed);
        p.key(enter);
        EXPECT_EQ(p.onScreen(), "") << "in the speed box" << context;
        EXPECT_FALSE(p.timerRunning()) << "in the speed box" << context;
        EXPECT_EQ(p.boxes().size(), 0u) << "in the speed box" << context;
    }
}

// Tab moves through the controls that take the focus in their stored
// order, and from the last back to the first.
void tabMovesInTheStoredOrder(Driver& p) {
    const std::vector<std::string> expected = {"Command1", "List1",    "Command2", "Command3", "Command4", "Command5",
                                               "Command6", "Command7", "Command8", "Command9", "Text1",    "Command1"};
    std::vector<std::string> seen = {p.focused()};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        p.key(Key::Tab);
        seen.push_back(p.focused());
    }
    EXPECT_EQ(seen, expected);
}

// The settings window comes up with the focus on 点击下载; Enter and the
// space bar open the page, once a press, and Tab keeps the focus there, its
// only control.
void theKeyboardReachesTheDownloadLink(Driver& p) {
    p.press(role::kOpenSettings);
    EXPECT_EQ(p.focusedInSettings(), role::kDownloadLink);
    p.keyInSettings(Key::Enter);
    EXPECT_EQ(p.pagesOpened(), 1);
    p.keyInSettings(Key::Space);
    EXPECT_EQ(p.pagesOpened(), 2);
    p.keyInSettings(Key::Tab);
    EXPECT_EQ(p.focusedInSettings(), role::kDownloadLink);
    p.keyInSettings(Key::Space);
    EXPECT_EQ(p.pagesOpened(), 3);
    EXPECT_EQ(p.settingsWindowsShown(), 1) << "the window stays";
    EXPECT_EQ(p.settingsVersion(), forms::kVersion);
}

}  // namespace

const std::vector<Row>& rows() {
    static const std::vector<Row> all = {
        {"StartsAtItsStoredValues", startsAtItsStoredValues},
        {"DrawShowsEachDrawAtOnce", drawShowsEachDrawAtOnce},
        {"RollingStartsTicksAndStopsOnTheNameOnScreen", rollingStartsTicksAndStopsOnTheNameOnScreen},
        {"TheSpeedIsReadWithinItsBounds", theSpeedIsReadWithinItsBounds},
        {"AddsWhileRollingTakeTheNamePaintedLast", addsWhileRollingTakeTheNamePaintedLast},
        {"ADrawWhileRollingShowsAtOnce", aDrawWhileRollingShowsAtOnce},
        {"AddByTheButtonAndByAClickOnTheName", addByTheButtonAndByAClickOnTheName},
        {"RemoveTakesTheSelectedEntry", removeTakesTheSelectedEntry},
        {"ClearListEmptiesIt", clearListEmptiesIt},
        {"ClearTheShownName", clearTheShownName},
        {"ExportWritesTheListAndSaysDone", exportWritesTheListAndSaysDone},
        {"AFailedExportSaysSoAndNamesTheFolder", aFailedExportSaysSoAndNamesTheFolder},
        {"SettingsOpenCloseAndReopen", settingsOpenCloseAndReopen},
        {"LeaveByTheButton", leaveByTheButton},
        {"LeaveByTheCloseBox", leaveByTheCloseBox},
        {"FocusAtStartIsOnTheDrawButton", focusAtStartIsOnTheDrawButton},
        {"EnterPressesTheFocusedButton", enterPressesTheFocusedButton},
        {"TabMovesInTheStoredOrder", tabMovesInTheStoredOrder},
        {"TheKeyboardReachesTheDownloadLink", theKeyboardReachesTheDownloadLink},
    };
    return all;
}

}  // namespace behaviour
