// The plug-in as the IDE meets it: a shared library with two entry points,
// loaded into a process whose simulated IDE and run-time library it shares.

#include "platform/Files.h"
#include "platform/Text.h"
#include "host/idesim/PackageLoader.h"
#include "host/idesim/SimIde.h"
#include "host/vcl/Forms.h"
#include "host/win/Registry.h"
#include "host/win/Resources.h"
#include "../../host/win/VersionText.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace kavo::platform;
using namespace kavo::host;
using namespace kavo::host::idesim;

namespace {

const std::string kPlugin = KAVO_BINARY_DIR "/libKavoFormatter.so";

// The names of the symbols the library defines and exports, read from its
// dynamic symbol table.
std::vector<std::string> ExportedSymbols(const std::string& path)
{
    // The whole file is read into memory, and the section headers are walked from there.
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    // Anything that is not a 64-bit ELF file fails the case and yields an empty list.
    if (file.size() < sizeof(Elf64_Ehdr) || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0 ||
        file[EI_CLASS] != ELFCLASS64) {
        ADD_FAILURE() << "not a 64-bit ELF file: " << path;
        return names;
    }
    const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(file.data());
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(file.data() + eh->e_shoff);
    for (int i = 0; i < eh->e_shnum; ++i) {
        // Only SHT_DYNSYM sections are read, the table the dynamic loader resolves names from.
        if (sections[i].sh_type != SHT_DYNSYM)
            continue;
        // sh_link of a symbol table names its string table, and st_name is an offset into that
        // table.
        const Elf64_Shdr& strtab = sections[sections[i].sh_link];
        const auto* syms = reinterpret_cast<const Elf64_Sym*>(file.data() + sections[i].sh_offset);
        const size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
        for (size_t s = 0; s < count; ++s) {
            const Elf64_Sym& sym = syms[s];
            const int bind = ELF64_ST_BIND(sym.st_info);
            // Undefined entries are imports and local ones are not exported, so only defined
            // global, weak and GNU-unique symbols are kept.
            if (sym.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE))
                continue;
            names.emplace_back(file.data() + strtab.sh_offset + sym.st_name);
        }
    }
    // Sorting makes the comparison independent of table order.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SharedLibrary, ExportsExactlyTheTwoEntryPoints)
{
    // Exactly these two names: any other export shows up as a difference.
    EXPECT_EQ(ExportedSymbols(kPlugin), (std::vector<std::string>{"KavoPackageFinalize", "KavoPackageInitialize"}));
}

// The run-time library the plug-in loads holds the component library, but
// not what only the host and the tests use.
TEST(SharedLibrary, TheRunTimeLibraryLeavesOutTheHostsOwnUnits)
{
    const std::vector<std::string> names = ExportedSymbols(KAVO_BINARY_DIR "/libkavo_rtl.so");
    // defines is true when any exported name contains the fragment; the fragments are written as
    // they appear inside mangled C++ names.
    auto defines = [&](const std::string& part) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.find(part) != n.npos; });
    };
    EXPECT_TRUE(defines("10TScrollBox")) << "the component library";
    EXPECT_TRUE(defines("9TRegistry")) << "the registry";
    EXPECT_FALSE(defines("11TUserDriver")) << "the user driver of tests and scenarios";
    EXPECT_FALSE(defines("17EscapeControlChars")) << "the console helpers";
}

class LoadedPlugin : public ::testing::Test {
protected:
    // Resetting the simulated component library, registry and resources gives each case a fresh
    // start; TearDown resets the component library again for the next one.
    void SetUp() override
    {
        vcl::ResetVcl();
        win::ResetRegistry();
        win::ResetResources();
    }
    void TearDown() override { vcl::ResetVcl(); }

    static String VersionText()
    {
        // Looks up the version text for the plug-in's full path; once the module is unloaded it is
        // empty, as the case below expects.
        return win::testing::VersionText(ExpandFileName(FromNativePath(kPlugin)));
    }
};

TEST_F(LoadedPlugin, LoadsInitialisesFinalisesUnloadsAndLoadsAgainClean)
{
    TSimIde ide;
    TPackageLoader loader(ide);
    // Baselines taken before the first load: live interface objects and the registry dump, so
    // anything left after Unload shows as a difference.
    const int64_t live = ota::TInterfacedObject::LiveCount();
    const String registry = win::CurrentUserHive().Dump();
    ASSERT_FALSE(TPackageLoader::IsMapped(kPlugin));

    // A second load checks that Unload left nothing behind that would be duplicated or tripped
    // over.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(loader.Load(kPlugin)) << ToUtf8(loader.Error());
        EXPECT_TRUE(TPackageLoader::IsMapped(kPlugin));
        // One wizard, as after the first load: nothing survived the unload.
        ASSERT_EQ(ide.Wizards().size(), 1u);
        EXPECT_EQ(ide.Wizards()[0]->GetIDString(), u"Dorrel.ZediviZuruRivaviriv");
        EXPECT_EQ(VersionText(), u"1.3.27.146");
        EXPECT_FALSE(ide.ExecuteWizard());

        loader.Unload();
        EXPECT_FALSE(TPackageLoader::IsMapped(kPlugin));
        EXPECT_TRUE(ide.Wizards().empty());
        EXPECT_EQ(VersionText(), u"");  // the module and its resources are gone
        // Objects, bitmaps, queued calls, errors and registry changes made by the plug-in must all
        // be gone after Unload.
        EXPECT_EQ(ota::TInterfacedObject::LiveCount(), live);
        EXPECT_EQ(win::LiveBitmapCount(), 0u);
        EXPECT_EQ(vcl::Application().QueuedCount(), 0u);
        EXPECT_TRUE(vcl::Application().Errors().empty());
        EXPECT_EQ(win::CurrentUserHive().Dump(), registry);
    }
}

TEST_F(LoadedPlugin, ALibraryThatCannotBeLoadedIsReported)
{
    TSimIde ide;
    TPackageLoader loader(ide);
    // A path that does not exist fails with some error text.
    EXPECT_FALSE(loader.Load(KAVO_BINARY_DIR "/no-such-library.so"));
    EXPECT_FALSE(loader.Error().empty());
    // A library without the entry points is refused and not kept loaded.
    const std::string rtl = KAVO_BINARY_DIR "/libkavo_rtl.so";
    EXPECT_FALSE(loader.Load(rtl));
    // The exact message names both entry points, since lacking either one refuses the library.
    EXPECT_EQ(loader.Error(), u"the library lacks KavoPackageInitialize or KavoPackageFinalize");
    EXPECT_FALSE(loader.Loaded());
}

} // namespace
