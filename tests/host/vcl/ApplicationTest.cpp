/*
 * Drives the VCL host's Application on its simulated clock. Timers start counting when created,
 * fire from AdvanceTime in order of due time (ties in the order they were armed) and are then due
 * again one interval later. Queued callbacks run in rounds from ProcessQueue. Exceptions thrown by
 * timer handlers or queued items are collected in Errors instead of stopping the clock or the
 * round. Reset and ResetVcl put the shared state back to its defaults.
 */
#include "VclFixture.h"

#include "host/vcl/Clipbrd.h"
#include "host/vcl/Dialogs.h"
#include "host/vcl/ExtCtrls.h"

#include <string>
#include <vector>

using namespace kavo::host::vcl;
using kavo::host::vcl::testing::VclTest;

using ApplicationTest = VclTest;

namespace {

// Returns a timer that is enabled as created and logs name@now on each tick; the owner frees it.
TTimer* NewTimer(TComponent* owner, uint32_t interval, std::vector<std::string>& log, std::string name)
{
    auto* t = new TTimer(owner);
    t->SetInterval(interval);
    // name is captured by value because the parameter ends with this call; log is captured by
    // reference.
    t->SetOnTimer([&log, name](TObject*) { log.push_back(name + "@" + std::to_string(Application().Now())); });
    return t;
}

} // namespace

TEST_F(ApplicationTest, TimersFireInOrderOfTimeOncePerInterval)
{
    auto* owner = new TComponent(nullptr);
    std::vector<std::string> log;
    NewTimer(owner, 250, log, "a");
    Application().AdvanceTime(100);
    NewTimer(owner, 200, log, "b");  // due at 300
    NewTimer(owner, 150, log, "c");  // due at 250, armed after a: fires after it
    // From 100 to 600: a is due at 250 and 500, c at 250, 400 and 550, b at 300 and 500.
    Application().AdvanceTime(500);
    EXPECT_EQ(log, (std::vector<std::string>{"a@250", "c@250", "b@300", "c@400", "a@500", "b@500", "c@550"}));
    EXPECT_EQ(Application().Now(), 600);
    owner->Free();
    log.clear();
    Application().AdvanceTime(1000);
    EXPECT_TRUE(log.empty()) << "freed timers never fire";
}

TEST_F(ApplicationTest, ReenablingATimerRestartsItsCountdown)
{
    auto* owner = new TComponent(nullptr);
    std::vector<std::string> log;
    auto* t = NewTimer(owner, 250, log, "t");
    // Each step runs act, advances the clock by advance, then expects exactly the ticks in fired;
    // the log is cleared between steps, so each row sees only its own ticks.
    struct Step {
        const char* what;
        std::function<void()> act;
        int64_t advance;
        std::vector<std::string> fired;
    } steps[] = {
        {"runs", [] {}, 200, {}},
        {"restart by disable and enable", [&] { t->SetEnabled(false); t->SetEnabled(true); }, 200, {}},
        {"due 250 after the restart", [] {}, 50, {"t@450"}},
        {"enabling an enabled timer changes nothing", [&] { t->SetEnabled(true); }, 250, {"t@700"}},
        {"new interval restarts", [&] { Application().AdvanceTime(100); t->SetInterval(300); }, 299, {}},
        {"new interval due", [] {}, 1, {"t@1100"}},
        {"disabled", [&] { t->SetEnabled(false); }, 1000, {}},
        {"no handler, no countdown", [&] { t->SetOnTimer(nullptr); t->SetEnabled(true); }, 1000, {}},
    };
    // Clock trace: armed at 0 and due at 250; the restart at 200 moves it to 450; the redundant
    // enable at 450 leaves the next due time at 700; the interval change at 800 makes it due at
    // 1100; after that it is disabled, then enabled without a handler, and never fires.
    for (const Step& s : steps) {
        s.act();
        Application().AdvanceTime(s.advance);
        EXPECT_EQ(log, s.fired) << s.what;
        log.clear();
    }
    // With no OnTimer handler, an enabled timer is not running.
    EXPECT_FALSE(t->Running());
    owner->Free();
}

TEST_F(ApplicationTest, DebouncingWithRestartsFiresOnceAfterTheLastChange)
{
    // Three changes 100 ms apart each restart a 250 ms timer that disables
    // itself when it fires: one tick, 250 ms after the last change.
    auto* timer = new TTimer(nullptr);
    // Disabled before interval and handler are set, so no countdown starts until the loop enables
    // it.
    timer->SetEnabled(false);
    timer->SetInterval(250);
    std::vector<int64_t> ticks;
    timer->SetOnTimer([&](TObject*) {
        // Disabling inside the handler keeps the interval from repeating the tick.
        timer->SetEnabled(false);
        ticks.push_back(Application().Now());
    });
    // Restarts at 0, 100 and 200; each discards the previous countdown, so the only due time left
    // is 200 + 250 = 450.
    for (int i = 0; i < 3; ++i) {
        timer->SetEnabled(false);
        timer->SetEnabled(true);
        Application().AdvanceTime(100);
    }
    Application().AdvanceTime(1000);
    EXPECT_EQ(ticks, std::vector<int64_t>{450});
    timer->Free();
}

TEST_F(ApplicationTest, TimerHandlersMayFreeTimersAndRaise)
{
    auto* a = new TTimer(nullptr);
    auto* b = new TTimer(nullptr);
    a->SetName(u"tmrA");
    int bTicks = 0;
    b->SetInterval(100);
    b->SetOnTimer([&](TObject*) { ++bTicks; });
    a->SetInterval(100);  // armed after b: b fires first at 100
    a->SetOnTimer([&](TObject*) {
        // b is captured by reference, so FreeAndNil nulls the test's own b; the freed timer never
        // fires again.
        FreeAndNil(b);
        throw EInvalidOperation(u"tick failed");
    });
    // a fires at 100, 200 and 300 and throws each time; each exception is recorded and a stays
    // armed, so there are three errors.
    Application().AdvanceTime(300);
    EXPECT_EQ(bTicks, 1);
    ASSERT_EQ(Application().Errors().size(), 3u);
    // SenderName is the Name of the timer whose handler threw.
    EXPECT_EQ(Application().Errors()[0].SenderName, u"tmrA");
    a->Free();
}

TEST_F(ApplicationTest, QueueRunsOneRoundAtATimeAndRemovesByTag)
{
    std::vector<std::string> log;
    int tagA = 0, tagB = 0;
    Application().Queue([&] { log.push_back("1a"); }, &tagA);
    Application().Queue([&] {
        log.push_back("2");
        Application().Queue([&] { log.push_back("later"); }, &tagA);  // next round
        Application().RemoveQueued(&tagB);                              // still this round: removed
    });
    Application().Queue([&] { log.push_back("3b"); }, &tagB);
    Application().Queue([&] { log.push_back("4a"); }, &tagA);
    EXPECT_EQ(Application().QueuedCount(), 4u);
    // The round runs only what was queued when it began, minus what is removed during it: "3b" is
    // removed by item 2 and "later" waits for the next round. The return value counts items run.
    EXPECT_EQ(Application().ProcessQueue(), 3u);
    EXPECT_EQ(log, (std::vector<std::string>{"1a", "2", "4a"}));
    // Removes "later", the one item still carrying tagA; nullptr matches nothing.
    EXPECT_EQ(Application().RemoveQueued(&tagA), 1u);
    EXPECT_EQ(Application().RemoveQueued(nullptr), 0u);
    EXPECT_EQ(Application().ProcessQueue(), 0u);
}

TEST_F(ApplicationTest, QueuedErrorsAreRecordedAndTheRoundGoesOn)
{
    std::vector<std::string> log;
    Application().Queue([] { throw std::runtime_error("plain"); });
    Application().Queue([&] { log.push_back("after"); });
    // The first item throws, yet the second still runs in the same round.
    Application().ProcessQueue();
    EXPECT_EQ(log, std::vector<std::string>{"after"});
    ASSERT_EQ(Application().Errors().size(), 1u);
    // A std::exception that is not a VCL exception is recorded under the class name Exception,
    // with its what() text as the message.
    EXPECT_EQ(Application().Errors()[0].ClassName, u"Exception");
    EXPECT_EQ(Application().Errors()[0].Message, u"plain");
    Application().ClearErrors();
    EXPECT_TRUE(Application().Errors().empty());
}

TEST_F(ApplicationTest, ResetEmptiesQueueAndErrorsAndRebasesTheClock)
{
    auto* t = new TTimer(nullptr);
    t->SetInterval(300);
    int ticks = 0;
    t->SetOnTimer([&](TObject*) { ++ticks; });
    // The timer was armed at 0 and is due at 300; when Reset runs, the clock reads 100 and 200
    // remain.
    Application().AdvanceTime(100);
    Application().Queue([] {});
    Application().Reset();
    EXPECT_EQ(Application().Now(), 0);
    EXPECT_EQ(Application().QueuedCount(), 0u);
    // The remaining 200 survive the rebase: on the new clock the timer is due at 200.
    Application().AdvanceTime(199);
    EXPECT_EQ(ticks, 0);
    Application().AdvanceTime(1);
    EXPECT_EQ(ticks, 1);
    t->Free();
}

TEST_F(ApplicationTest, ResetVclRestoresEveryProcessWideState)
{
    auto* form = NewForm();
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetFocus();
    edit->SetMouseCapture(true);
    Clipboard().SetAsText(u"copied");
    SetSysColor(5, 0x101010);
    Mouse().SetWheelScrollLines(9);
    Screen().SetPixelsPerInch(144);
    DialogResponder().Answer(TDialogAnswer::Cancel());
    Application().Queue([] {});
    // Each check below compares one piece of state set above with its default value.
    ResetVcl();
    EXPECT_EQ(Screen().ActiveControl(), nullptr);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_FALSE(Clipboard().HasText());
    EXPECT_EQ(Clipboard().AsText(), u"");
    EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFF);
    EXPECT_EQ(Mouse().WheelScrollLines(), 3);
    EXPECT_EQ(Screen().PixelsPerInch(), 96);
    EXPECT_EQ(DialogResponder().PendingAnswers(), 0u);
    EXPECT_EQ(Application().QueuedCount(), 0u);
    // The form owns the edit, so freeing it frees both.
    form->Free();
}
