#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/com.h"
#include "platform/text.h"

namespace {

constexpr std::size_t kPrefixBytes = sizeof(std::uint32_t);

std::uint32_t* PrefixOf(BSTR text) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(text) - kPrefixBytes);
}

}  // namespace

extern "C" BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // The byte length must fit its 32-bit prefix, and the block its size_t.
  if (length > (std::numeric_limits<std::uint32_t>::max() - kPrefixBytes - sizeof(OLECHAR)) / sizeof(OLECHAR)) {
    return nullptr;
  }
  const std::uint32_t bytes = length * static_cast<std::uint32_t>(sizeof(OLECHAR));
  auto* block = static_cast<unsigned char*>(std::malloc(kPrefixBytes + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  std::memcpy(block, &bytes, kPrefixBytes);
  auto* units = reinterpret_cast<OLECHAR*>(block + kPrefixBytes);
  if (text) {
    std::memcpy(units, text, bytes);
  } else {
    std::memset(units, 0, bytes);
  }
  units[length] = 0;
  return units;
}

extern "C" BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  UINT length = 0;
  while (text[length] != 0) ++length;
  return SysAllocStringLen(text, length);
}

extern "C" void SysFreeString(BSTR text) {
  if (text) std::free(PrefixOf(text));
}

extern "C" UINT SysStringByteLen(BSTR text) {
  if (!text) return 0;
  std::uint32_t bytes;
  std::memcpy(&bytes, PrefixOf(text), kPrefixBytes);
  return bytes;
}

extern "C" UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }

extern "C" void VariantInit(VARIANT* variant) {
  if (!variant) return;
  std::memset(variant, 0, sizeof(VARIANT));
  variant->vt = VT_EMPTY;
}

extern "C" HRESULT VariantClear(VARIANT* variant) {
  if (!variant) return E_INVALIDARG;
  if ((variant->vt & VT_BYREF) == 0) {
    switch (variant->vt) {
      case VT_BSTR: SysFreeString(variant->bstrVal); break;
      case VT_UNKNOWN:
        if (variant->punkVal) variant->punkVal->Release();
        break;
      case VT_DISPATCH:
        if (variant->pdispVal) variant->pdispVal->Release();
        break;
      default: break;
    }
  }
  VariantInit(variant);
  return S_OK;
}

namespace sarn::platform::com {

BSTR NewBstrFromUtf8(std::string_view text) {
  const std::u16string units = text::Utf8ToUtf16(text);
  if (units.size() > std::numeric_limits<UINT>::max()) return nullptr;
  return SysAllocStringLen(units.data(), static_cast<UINT>(units.size()));
}

}  // namespace sarn::platform::com
