// kavo-idehost run as a program: scripts in, records out.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Output gathers stdout and stderr together; ExitCode stays -1 when the host could not be started
// or did not exit normally.
struct TRun {
    std::string Output;
    int ExitCode = -1;
};

class HostScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the XXXXXX in place, so tmpl then holds the new directory's name;
        // TearDown removes it with all it holds.
        char tmpl[] = "/tmp/kavo-host-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes the script into the test's directory, runs the host binary on it and collects
    // everything the host prints until the pipe closes.
    TRun Run(const std::string& script)
    {
        const std::string file = dir_ + "/script.txt";
        // The temporary stream is flushed and closed at the end of this statement, before the host
        // opens the file.
        std::ofstream(file, std::ios::binary) << script;
        TRun run;
        // KAVO_BINARY_DIR must be a string literal, since it is pasted before "/kavo-idehost ";
        // "2>&1" folds error text into the captured output.
        FILE* pipe = ::popen((std::string(KAVO_BINARY_DIR "/kavo-idehost ") + file + " 2>&1").c_str(), "r");
        if (!pipe)
            return run;
        char buffer[4096];
        size_t n;
        // fread returns 0 once the host has closed its end of the pipe.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.Output.append(buffer, n);
        const int status = ::pclose(pipe);
        // pclose returns a wait status: a normal exit gives its code, a death by signal gives -1.
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    std::string dir_;
};

TEST_F(HostScript, PrintsEveryRecordInAStableForm)
{
    // Each script line comes back with "> " before the records it causes; "open Unit1.pas <<END
    // lf" takes the lines up to END as the buffer's text, and "format-actions after 700" holds
    // those actions back until "tick 700".
    const TRun run = Run("ide format-actions after 700\n"
                         "ide env-options never\n"
                         "load\n"
                         "open Unit1.pas <<END lf\n"
                         "unit Unit1;\n"
                         "END\n"
                         "markers 2 4\n"
                         "select 0 4\n"
                         "format\n"
                         "tick 700\n"
                         "options\n"
                         "cancel\n"
                         "answer yes\n"
                         "unload\n");
    EXPECT_EQ(run.ExitCode, 0);
    // A buffer record gives caret, selection as start+length, markers and undo count, then each
    // text line after "| " with its break written as \n; "select 0 4" changes only the selection
    // part.
    EXPECT_EQ(run.Output, "> ide format-actions after 700\n"
                          "> ide env-options never\n"
                          "> load\n"
                          "ide: package loaded: " KAVO_BINARY_DIR "/libKavoFormatter.so\n"
                          "ide: wizard registered: Dorrel.ZediviZuruRivaviriv (Zedivi Zuru Rivaviriv)\n"
                          "ide: splash screen: \"Duziza Rezevovaz\" bitmap 24x24x24 version \"1.3.27.146\" extra \"\" "
                          "flag false\n"
                          "ide: about box: added #0 \"Duziza Rezevovaz\" \"Formatter for Delphi source code.\" bitmap "
                          "24x24x24 version \"1.3.27.146\" extra \"\" flags false false\n"
                          "ide: code formatter added\n"
                          "> open Unit1.pas <<END lf\n"
                          "ide: opened: Unit1.pas\n"
                          "buffer Unit1.pas caret 0 selection 0+0 markers [] undo 0\n"
                          "| unit Unit1;\\n\n"
                          "> markers 2 4\n"
                          "buffer Unit1.pas caret 0 selection 0+0 markers [2, 4] undo 0\n"
                          "| unit Unit1;\\n\n"
                          "> select 0 4\n"
                          "buffer Unit1.pas caret 0 selection 0+4 markers [2, 4] undo 0\n"
                          "| unit Unit1;\\n\n"
                          "> format\n"
                          "ide: format source: declined\n"
                          "dialog: Confirm \"Format the source now?\" -> Cancel (unanswered)\n"
                          "> tick 700\n"
                          "ide: format actions created\n"
                          "> options\n"
                          "ide: options dialog opened: 0 page(s)\n"
                          "> cancel\n"
                          "ide: options dialog closed: Cancel\n"
                          "> answer yes\n"
                          "> unload\n"
                          "ide: code formatter removed\n"
                          "ide: about box: removed #0\n"
                          "ide: package wizards released: 1\n"
                          "ide: package unloaded\n");
}

TEST_F(HostScript, WaitLetsTimersAndTheQueueRunInRealTime)
{
    // "wait 60" outlasts the delay of 40 set for the format actions, so they exist when "action"
    // runs, which reports the action as disabled.
    const TRun run = Run("ide format-actions after 40\n"
                         "wait 60\n"
                         "action\n");
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, "> ide format-actions after 40\n"
                          "> wait 60\n"
                          "ide: format actions created\n"
                          "> action\n"
                          "ide: format action: not executed (disabled)\n");
}

TEST_F(HostScript, AFileBackedRegistrySurvivesARestart)
{
    const std::string reg = dir_ + "/registry.txt";
    const TRun first = Run("registry file " + reg + "\n"
                           "registry set Software\\Kavo FormatOnSave dword 1\n"
                           "restart\n"
                           "print registry\n");
    EXPECT_EQ(first.ExitCode, 0);
    const std::string printed = "registry:\n"
                                "  [Software]\n"
                                "  [Software\\Kavo]\n"
                                "  \"FormatOnSave\"=dword:1\n";
    // Only the print after the restart is checked, so find leaves the rest of the first run's
    // output free.
    EXPECT_NE(first.Output.find("> print registry\n" + printed), std::string::npos) << first.Output;

    // Another run of the host finds the value too.
    const TRun second = Run("registry file " + reg + "\nprint registry\n");
    // The second run shows the registry once when "registry file" reads the file and again for
    // "print registry", so printed appears twice.
    EXPECT_EQ(second.Output, "> registry file " + reg + "\n" + printed + "> print registry\n" + printed);
}

TEST_F(HostScript, StopsAtALineItCannotRun)
{
    struct Case {
        const char* Script;
        // The last line the host must write before it stops.
        const char* Last;
    } cases[] = {
        {"tick 5\nfrobnicate\ntick 5\n", "script error at line 2: unknown command: frobnicate\n"},
        {"caret 3\n", "script error at line 1: no source editor open\n"},
        {"open A.pas <<END\nno end marker\n", "script error at line 2: missing end marker END\n"},
        {"load /no/such/library.so\n", "script error at line 1: /no/such/library.so: cannot open shared object file: "
                                       "No such file or directory\n"},
        {"ide theming sometimes\n", "script error at line 1: expected on, off or missing\n"},
        {"ide dpi 2000\n", "script error at line 1: expected a DPI from 24 to 960\n"},
        {"scroll sbContent sideways\n",
         "script error at line 1: expected up, down, pageup, pagedown, top, bottom or thumb <pos>\n"},
        {"hover chkTrim\n", "script error at line 1: no control chkTrim on the page shown\n"},
        {"tab sideways\n", "script error at line 1: expected tab or tab back\n"},
        {"tab\n", "script error at line 1: no control of the dialog has the focus\n"},
        {"print control\n", "script error at line 1: missing argument after control\n"},
    };
    for (const Case& c : cases) {
        const TRun run = Run(c.Script);
        EXPECT_EQ(run.ExitCode, 2) << c.Script;
        // ends_with, because records of the lines that ran come before the error.
        EXPECT_TRUE(run.Output.ends_with(c.Last)) << run.Output;
    }
}

} // namespace
