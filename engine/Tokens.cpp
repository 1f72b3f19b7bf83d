#include "engine/Tokens.h"

#include <cstring>
#include <new>

namespace kavo::formatter {

namespace detail {

TTextBlock* TTextBlock::Create(std::u16string_view s, size_t padding)
{
    static_assert(sizeof(TTextBlock) % alignof(char16_t) == 0);
    void* mem = ::operator new(sizeof(TTextBlock) + (s.size() + padding) * sizeof(char16_t));
    auto* b = new (mem) TTextBlock{{1}, s.size()};
    if (!s.empty()) std::memcpy(b->Data(), s.data(), s.size() * sizeof(char16_t));
    if (padding) std::memset(b->Data() + s.size(), 0, padding * sizeof(char16_t));
    return b;
}

void TTextBlock::Release() noexcept
{
    if (Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        this->~TTextBlock();
        ::operator delete(this);
    }
}

} // namespace detail

using detail::TTextBlock;

static_assert(sizeof(TTokenText) == 16);
static_assert(sizeof(TToken) == 36);
static_assert(sizeof(void*) + sizeof(uint32_t) <= sizeof(char16_t) * TTokenText::kInlineCapacity);

void TTokenText::InitShared(std::u16string_view s)
{
    SetShared(TTextBlock::Create(s), 0);
}

std::u16string operator+(const TTokenText& a, std::u16string_view b)
{
    std::u16string r;
    r.reserve(a.size() + b.size());
    r.append(a.view()).append(b);
    return r;
}

std::u16string operator+(std::u16string_view a, const TTokenText& b)
{
    std::u16string r;
    r.reserve(a.size() + b.size());
    r.append(a).append(b.view());
    return r;
}

std::u16string operator+(const TTokenText& a, const TTokenText& b) { return a + b.view(); }

namespace {
constexpr uint64_t CReserveBatch = uint64_t(1) << 40;
}

TSharedSource::TSharedSource(std::u16string_view text)
    : FBlock(TTextBlock::Create(text, TTokenText::kInlineCapacity)), FData(FBlock->Data()), FSize(text.size())
{
}

void TSharedSource::Reserve()
{
    FBlock->Refs.fetch_add(CReserveBatch, std::memory_order_relaxed);
    FReserved = CReserveBatch;
}

TSharedSource::~TSharedSource()
{
    // Give back the unused references, then this object's own.
    if (FReserved) FBlock->Refs.fetch_sub(FReserved, std::memory_order_relaxed);
    FBlock->Release();
}

std::u16string TokensToText(const std::vector<TToken>& ATokens)
{
    size_t n = 0;
    for (const auto& t : ATokens) n += t.Text.size();
    std::u16string r;
    r.reserve(n);
    for (const auto& t : ATokens) r.append(t.Text.view());
    return r;
}

TToken MakeSpaceToken() { return TToken{tkWhitespace, u" ", 0, 0, 0, 1}; }

} // namespace kavo::formatter
