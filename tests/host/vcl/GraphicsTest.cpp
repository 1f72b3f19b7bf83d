/*
 * Tests the integer and colour helpers and the font model. It covers MulDiv's rounding and failure
 * values, Round's ties-to-even rule, how system colours resolve to RGB, the mapping between colour
 * identifiers and values, and a TFont whose Size and Height convert through PixelsPerInch and
 * which fires OnChange only on real changes. The colour test uses the VclTest fixture because it
 * edits the system colour table and then resets it.
 */
#include "VclFixture.h"

#include "host/vcl/Graphics.h"

using namespace kavo::host::vcl;
using kavo::host::vcl::testing::VclTest;

TEST(MulDiv, RoundsHalvesAwayFromZeroIn64Bits)
{
    // Worked cases: 5 * 1 / 2 = 2.5 rounds to 3 and -2.5 to -3, and -15 * 72 / 96 = -11.25 gives
    // -11. 2e9 * 2e9 overflows 32 bits, but the 64-bit product divided by 2e9 is back in range. A
    // zero divisor, or a quotient such as 8e9 that is beyond 32 bits, gives -1.
    struct Case {
        int32_t a, b, c, expected;
    } cases[] = {
        {10, 3, 2, 15}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {5, -1, 2, -3}, {-5, -1, 2, 3}, {7, 1, 3, 2}, {8, 1, 3, 3},
        {420, 144, 96, 630}, {9, 96, 72, 12}, {-15, 72, 96, -11}, {11, 144, 72, 22},
        {2000000000, 2000000000, 2000000000, 2000000000},  // the product needs 64 bits
        {1, 1, 0, -1},                                     // division by zero
        {2000000000, 4, 1, -1},                            // result beyond 32 bits
        {INT32_MIN, 1, 1, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(Round, HalvesGoToTheEvenNeighbour)
{
    // Halves go to the even integer, so 2.5 gives 2 and -2.5 gives -2, and 1e12 + 0.5 gives 1e12,
    // kept exactly in the 64-bit result; values off the half round to nearest.
    struct Case {
        double value;
        int64_t expected;
    } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3},
        {1e12 + 0.5, 1000000000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Round(c.value), c.expected) << c.value;
}

using ColourTest = VclTest;

TEST_F(ColourTest, ColorToRgbResolvesSystemColoursOnly)
{
    struct Case {
        TColor color, rgb;
    } cases[] = {
        {clNavy, 0x800000}, {clInfoBk, 0xE1FFFF}, {clWindow, 0xFFFFFF}, {clWindowText, 0},
        {clBtnFace, 0xF0F0F0}, {clHighlight, 0xD77800}, {clWindowFrame, 0x646464}, {clNone, clNone},
        {TColor(0x0012ABCD), 0x0012ABCD},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
    // The system colour constants have the top byte set. Only these are resolved, while clNone and
    // a plain RGB value pass through unchanged.
    EXPECT_EQ(uint32_t(clInfoBk), 0xFF000018u);
    EXPECT_EQ(uint32_t(clWindowFrame), 0xFF000006u);
    EXPECT_EQ(uint32_t(clInfoText), 0xFF000017u);

    // Changing system colour 5 changes what clWindow resolves to, and ResetSysColors restores the
    // default table, so white comes back.
    SetSysColor(5, RGB(30, 30, 30));  // a dark theme
    EXPECT_EQ(ColorToRGB(clWindow), RGB(30, 30, 30));
    ResetSysColors();
    EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFF);
}

TEST(Colours, IdentifiersBothWays)
{
    // Identifier lookup ignores case but needs the full cl name: "Navy" and "clNavyBlue" fail, and
    // so does the empty string.
    struct Case {
        const char16_t* ident;
        std::optional<TColor> color;
    } cases[] = {
        {u"clNavy", clNavy}, {u"CLNAVY", clNavy}, {u"clwindowtext", clWindowText}, {u"clInfoBk", clInfoBk},
        {u"clMoneyGreen", clMoneyGreen}, {u"clNone", clNone}, {u"clDefault", clDefault}, {u"cl3DLight", cl3DLight},
        {u"clNavyBlue", std::nullopt}, {u"Navy", std::nullopt}, {u"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdentToColor(c.ident), c.color) << std::u16string(c.ident).size();
    EXPECT_EQ(ColorToIdent(clTeal), String(u"clTeal"));
    EXPECT_EQ(ColorToIdent(clHighlightText), String(u"clHighlightText"));
    EXPECT_EQ(ColorToIdent(0x123456), std::nullopt);
    // RGB puts red in the low byte, so 0x12, 0x34, 0x56 reads back as 0x563412.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412);
    EXPECT_EQ(GetGValue(0x563412), 0x34);
}

TEST(Font, SizeAndHeightAreOneValueAtThePixelsPerInch)
{
    TFont font;
    EXPECT_EQ(font.Name(), u"Segoe UI");
    EXPECT_EQ(font.Size(), 9);
    int changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    font.SetSize(10);
    // The expected values work out at 96 pixels per inch: 10 * 96 / 72 = 13.3 gives -13, and
    // height -15 gives 15 * 72 / 96 = 11.25, so size 11.
    EXPECT_EQ(font.Height(), -13);
    font.SetHeight(-15);
    EXPECT_EQ(font.Size(), 11);
    font.SetPixelsPerInch(144);  // the size stays, the height scales
    // -23 is the height -15 scaled by 144 / 96, which is -22.5 rounded away from zero; converting
    // size 11 again would give -22.
    EXPECT_EQ(font.Height(), -23);
    EXPECT_EQ(font.PixelsPerInch(), 144);
    font.SetHeight(-23);  // unchanged
    // Three changes fire, from SetSize, SetHeight(-15) and SetPixelsPerInch; setting the current
    // height again fires nothing.
    EXPECT_EQ(changes, 3);

    TFont copy;
    copy.OnChange = [&](TObject*) { ++changes; };
    // After Assign the copy equals the source by SameAs, and the copy's OnChange, which shares the
    // counter, fires once.
    copy.Assign(&font);
    EXPECT_TRUE(copy.SameAs(font));
    EXPECT_EQ(changes, 4);
    copy.Assign(&font);  // the same again: no change
    EXPECT_EQ(changes, 4);
}
