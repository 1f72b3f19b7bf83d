#include "host/canvas_cairo/CairoCanvas.h"

#include "platform/Files.h"
#include "platform/Text.h"
#include "host/vcl/HeadlessCanvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace kavo::host::vcl {

namespace {

constexpr int32_t kMaxImageSide = 32767;
// Widths kept for texts up to this long (words, not paragraphs), and at most
// this many, so a long-running host does not grow without end.
constexpr size_t kMaxKeptWidthText = 64;
constexpr size_t kMaxKeptWidths = 100000;

// The same font options for measuring and drawing, so that both agree.
cairo_font_options_t* TextOptions()
{
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
        return o;
    }();
    return options;
}

PangoLayout* NewLayout(cairo_t* cr)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), TextOptions());
    pango_layout_context_changed(layout);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    return layout;
}

// Underline and strike-through are not left to Pango: its lines are as thin
// as the font says (under a pixel for small sizes), and drawn without
// anti-aliasing such a line can vanish. DrawText draws them on whole pixels.
void SetText(PangoLayout* layout, const TFontData& font, std::u16string_view text)
{
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, platform::ToUtf8(TCairoBackend::FamilyFor(font.Name)).c_str());
    pango_font_description_set_absolute_size(d, double(std::max(1, font.PixelEm())) * PANGO_SCALE);
    pango_font_description_set_weight(d, font.Style.Contains(fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, font.Style.Contains(fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);

    const std::string utf8 = platform::ToUtf8(text);
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
}

// Pango measures in 1/1024 pixel in 32 bits, so one layout overflows past
// about 2.1 million pixels. Longer texts are measured and drawn in pieces of
// at most this many code units (a fraction of that limit even for glyphs
// several ems wide); shorter ones, all ordinary text, in one layout.
size_t PieceLength(const TFontData& font) { return size_t(std::max(1, 200000 / std::max(1, font.PixelEm()))); }

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The pieces of text (never splitting a surrogate pair); fn returns false to stop.
template <class F>
void ForEachPiece(const TFontData& font, std::u16string_view text, F&& fn)
{
    const size_t most = PieceLength(font);
    for (size_t start = 0; start < text.size();) {
        size_t n = std::min(most, text.size() - start);
        if (start + n < text.size() && n > 1 && IsHighSurrogate(text[start + n - 1]))
            --n;
        if (!fn(text.substr(start, n)))
            return;
        start += n;
    }
}

int64_t LayoutWidth(PangoLayout* layout, const TFontData& font, std::u16string_view text)
{
    SetText(layout, font, text);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    return width;
}

void SetSource(cairo_t* cr, TColor rgb)
{
    cairo_set_source_rgb(cr, GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0, GetBValue(rgb) / 255.0);
}

// Cairo's RGB24 pixel (0x00RRGGBB) from and to a colour ($00BBGGRR).
uint32_t ToPixel(TColor c) { return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c); }
TColor FromPixel(uint32_t p) { return RGB(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)); }

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* bytes = static_cast<platform::Bytes*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

// ------------------------------------------------------------------ backend

struct TCairoBackend::TState {
    cairo_surface_t* Surface = nullptr;
    cairo_t* Cr = nullptr;
    PangoLayout* Layout = nullptr;
    // Widths of short texts by font: laid-out text measures the same words
    // and characters again and again (every paint walks its lines once more,
    // a word wider than its line goes character by character, the character
    // map measures every character alone), far too often for a layout each.
    std::unordered_map<std::u16string, int32_t> Widths;
    // The key's font part for the font last measured (working it out asks
    // for the family, which compares names), and the key being looked up,
    // kept so that a width found allocates nothing.
    std::optional<TFontData> KeyFont;
    std::u16string Key;
    size_t KeyFontLength = 0;
    // Every text drawn asks for its line height.
    std::optional<std::pair<TFontData, int32_t>> LineHeight;
};

TCairoBackend::TCairoBackend() : F(std::make_unique<TState>())
{
    F->Surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    F->Cr = cairo_create(F->Surface);
    F->Layout = NewLayout(F->Cr);
}

TCairoBackend::~TCairoBackend()
{
    g_object_unref(F->Layout);
    cairo_destroy(F->Cr);
    cairo_surface_destroy(F->Surface);
}

String TCairoBackend::FamilyFor(const String& fontName)
{
    if (fontName.empty() || platform::SameText(fontName, u"Segoe UI"))
        return u"sans-serif";
    if (THeadlessBackend::IsMonospace(fontName))
        return u"monospace";
    return fontName;
}

int32_t TCairoBackend::TextWidth(const TFontData& font, std::u16string_view text)
{
    if (text.empty())
        return 0;
    const bool keep = text.size() <= kMaxKeptWidthText;
    if (keep) {
        if (F->KeyFont != font) {
            // Only what Pango measures by: the family, the pixel em, bold
            // and italic; the family's length first, so that a name and the
            // text after it cannot be read as another name and text.
            const String family = FamilyFor(font.Name);
            std::u16string& key = F->Key;
            key.clear();
            key += char16_t(font.PixelEm() & 0xFFFF);
            key += char16_t(font.PixelEm() >> 16);
            key += char16_t((font.Style.Contains(fsBold) ? 1 : 0) | (font.Style.Contains(fsItalic) ? 2 : 0));
            key += char16_t(family.size() & 0xFFFF);
            key += char16_t(family.size() >> 16);
            key += family;
            F->KeyFontLength = key.size();
            F->KeyFont = font;
        }
        F->Key.resize(F->KeyFontLength);
        F->Key += text;
        if (auto it = F->Widths.find(F->Key); it != F->Widths.end())
            return it->second;
    }
    int64_t width = 0;
    ForEachPiece(font, text, [&](std::u16string_view piece) {
        width += LayoutWidth(F->Layout, font, piece);
        return true;
    });
    const int32_t result = int32_t(std::min<int64_t>(width, INT32_MAX));
    if (keep) {
        if (F->Widths.size() >= kMaxKeptWidths)
            F->Widths.clear();
        F->Widths.emplace(F->Key, result);
    }
    return result;
}

int32_t TCairoBackend::TextHeight(const TFontData& font)
{
    if (F->LineHeight && F->LineHeight->first == font)
        return F->LineHeight->second;
    SetText(F->Layout, font, u"Xg");
    int width = 0, height = 0;
    pango_layout_get_pixel_size(F->Layout, &width, &height);
    F->LineHeight.emplace(font, height);
    return height;
}

std::unique_ptr<TSurface> TCairoBackend::CreateSurface(int32_t width, int32_t height, TColor background)
{
    return std::make_unique<TCairoSurface>(width, height, background);
}

TCairoBackend& CairoBackend()
{
    static TCairoBackend backend;
    return backend;
}

// ------------------------------------------------------------------ surface

struct TCairoSurface::TState {
    cairo_surface_t* Surface = nullptr;
    cairo_t* Cr = nullptr;
    PangoLayout* Layout = nullptr;  // for every text drawn here
    int32_t Width = 0;
    int32_t Height = 0;
    std::optional<TRegion> Clip;  // the clip set on Cr now

    void ApplyClip(const TRegion* clip)
    {
        if (!clip) {
            if (Clip) {
                cairo_reset_clip(Cr);
                Clip.reset();
            }
            return;
        }
        if (Clip && *Clip == *clip)
            return;
        cairo_reset_clip(Cr);
        cairo_new_path(Cr);
        for (const TRect& s : clip->Spans())
            cairo_rectangle(Cr, s.Left, s.Top, s.Width(), s.Height());
        cairo_clip(Cr);
        Clip = *clip;
    }

    uint32_t* Row(int32_t y) const
    {
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(Surface) +
                                           ptrdiff_t(y) * cairo_image_surface_get_stride(Surface));
    }
};

TCairoSurface::TCairoSurface(int32_t width, int32_t height, TColor background) : F(std::make_unique<TState>())
{
    F->Width = std::clamp(width, 0, kMaxImageSide);
    F->Height = std::clamp(height, 0, kMaxImageSide);
    F->Surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, F->Width, F->Height);
    F->Cr = cairo_create(F->Surface);
    cairo_set_antialias(F->Cr, CAIRO_ANTIALIAS_NONE);
    SetSource(F->Cr, ColorToRGB(background));
    cairo_paint(F->Cr);
    F->Layout = NewLayout(F->Cr);
}

TCairoSurface::~TCairoSurface()
{
    g_object_unref(F->Layout);
    cairo_destroy(F->Cr);
    cairo_surface_destroy(F->Surface);
}

int32_t TCairoSurface::Width() const { return F->Width; }
int32_t TCairoSurface::Height() const { return F->Height; }

void TCairoSurface::FillRect(const TRect& r, TColor rgb, const TRegion* clip)
{
    if (r.Left >= r.Right || r.Top >= r.Bottom)
        return;
    F->ApplyClip(clip);
    SetSource(F->Cr, rgb);
    cairo_rectangle(F->Cr, r.Left, r.Top, double(r.Width()), double(r.Height()));
    cairo_fill(F->Cr);
}

void TCairoSurface::InvertRect(const TRect& r, const TRegion* clip)
{
    cairo_surface_flush(F->Surface);
    ForEachSurfaceSpan(r, F->Width, F->Height, clip, [&](const TRect& s) {
        for (int32_t y = s.Top; y < s.Bottom; ++y) {
            uint32_t* row = F->Row(y);
            for (int32_t x = s.Left; x < s.Right; ++x)
                row[x] ^= 0x00FFFFFF;
        }
    });
    cairo_surface_mark_dirty(F->Surface);
}

void TCairoSurface::DrawText(int32_t x, int32_t y, const TFontData& font, std::u16string_view text, TColor rgb,
    const TRegion* clip)
{
    if (text.empty())
        return;
    // Nothing of a line whose box lies outside the surface or the clip can
    // show (a glyph reaches at most a few ems below the top of its line).
    TRect area{0, 0, F->Width, F->Height};
    if (clip)
        area = clip->Bounds();
    const int64_t reach = 4 * int64_t(std::max(1, font.PixelEm()));
    if (x >= std::min(area.Right, F->Width) || y >= std::min(area.Bottom, F->Height) ||
        int64_t(y) + reach <= std::max(area.Top, 0))
        return;
    F->ApplyClip(clip);
    PangoLayout* layout = F->Layout;
    SetSource(F->Cr, rgb);
    // Pieces left of the surface are skipped, and nothing right of it is drawn.
    int64_t left = x;
    ForEachPiece(font, text, [&](std::u16string_view piece) {
        if (left >= F->Width)
            return false;
        SetText(layout, font, piece);
        int width = 0, height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        if (left + width > 0) {
            cairo_move_to(F->Cr, double(left), y);
            pango_cairo_show_layout(F->Cr, layout);
            cairo_new_path(F->Cr);
        }
        left += width;
        return true;
    });
    if (font.Style.Contains(fsUnderline) || font.Style.Contains(fsStrikeOut)) {
        // The font's own line positions, on whole pixels, at least one thick.
        SetText(layout, font, u"x");
        PangoFontMetrics* metrics = pango_context_get_metrics(
            pango_layout_get_context(layout), pango_layout_get_font_description(layout), nullptr);
        const int baseline = pango_layout_get_baseline(layout);
        const int32_t runLeft = std::clamp(x, -1, F->Width);
        const int32_t runRight = int32_t(std::clamp<int64_t>(left, -1, F->Width));
        auto line = [&](int position, int thickness) {
            const int32_t top = y + int32_t(std::lround(double(baseline - position) / PANGO_SCALE));
            const int32_t height = std::max(1, int32_t(std::lround(double(thickness) / PANGO_SCALE)));
            FillRect({runLeft, top, runRight, top + height}, rgb, clip);
        };
        if (font.Style.Contains(fsUnderline))
            line(pango_font_metrics_get_underline_position(metrics),
                pango_font_metrics_get_underline_thickness(metrics));
        if (font.Style.Contains(fsStrikeOut))
            line(pango_font_metrics_get_strikethrough_position(metrics),
                pango_font_metrics_get_strikethrough_thickness(metrics));
        pango_font_metrics_unref(metrics);
    }
}

void TCairoSurface::DrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRegion* clip)
{
    if (dest.Width() <= 0 || dest.Height() <= 0 || bitmap.Empty())
        return;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.Width(), bitmap.Height());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + ptrdiff_t(y) * stride);
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            row[x] = ToPixel(bitmap.Pixel(x, y));
    }
    cairo_surface_mark_dirty(image);

    F->ApplyClip(clip);
    cairo_save(F->Cr);
    cairo_rectangle(F->Cr, dest.Left, dest.Top, dest.Width(), dest.Height());
    cairo_clip(F->Cr);
    cairo_translate(F->Cr, dest.Left, dest.Top);
    cairo_scale(F->Cr, double(dest.Width()) / bitmap.Width(), double(dest.Height()) / bitmap.Height());
    cairo_set_source_surface(F->Cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(F->Cr), CAIRO_FILTER_NEAREST);
    cairo_paint(F->Cr);
    cairo_restore(F->Cr);
    cairo_surface_destroy(image);
}

TColor TCairoSurface::Pixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= F->Width || y >= F->Height)
        return clNone;
    cairo_surface_flush(F->Surface);
    return FromPixel(F->Row(y)[x] & 0x00FFFFFF);
}

platform::Bytes TCairoSurface::EncodePNG() const
{
    cairo_surface_flush(F->Surface);
    platform::Bytes bytes;
    const cairo_status_t status = cairo_surface_write_to_png_stream(F->Surface, AppendBytes, &bytes);
    if (status != CAIRO_STATUS_SUCCESS)
        throw platform::EWriteError(u"Cannot encode the image as PNG: " + platform::FromUtf8(cairo_status_to_string(status)));
    return bytes;
}

void TCairoSurface::SaveToPNG(const String& fileName) const
{
    const platform::Bytes bytes = EncodePNG();
    platform::WriteAllBytesAtomic(fileName, bytes);
}

} // namespace kavo::host::vcl
