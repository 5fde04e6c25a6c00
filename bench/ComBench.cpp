// The Java and COM families' costs: text between UTF-8 fields and UTF-16 strings, at the size of a sealed result
// (200,000 bytes) and of a Base64 template (1,368 bytes); and ICorvex getters by Invoke against the vtable call.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdint>
#include <string>

#include "ICorvex.h"
#include "platform/com.h"
#include "platform/text.h"

namespace {

namespace text = sarn::platform::text;

// Base64-like ASCII, or (mixed) every eighth character a two-, three- or four-byte one.
std::string Utf8Text(std::size_t bytes, bool mixed) {
  static const char* const kWide[] = {"\xc3\xa9", "\xe4\xb8\xad", "\xf0\x9f\x98\x80"};
  std::string out;
  for (std::size_t i = 0; out.size() < bytes; ++i) {
    if (mixed && i % 8 == 7) {
      out += kWide[i % 3];
    } else {
      out.push_back(static_cast<char>('A' + i % 26));
    }
  }
  out.resize(bytes);
  while (!text::IsWellFormedUtf8(out)) out.pop_back();
  return out;
}

void Utf8ToUtf16(benchmark::State& state) {
  const std::string utf8 = Utf8Text(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(text::Utf8ToUtf16(utf8));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(utf8.size()));
}

void Utf16ToUtf8(benchmark::State& state) {
  const std::u16string utf16 = text::Utf8ToUtf16(Utf8Text(static_cast<std::size_t>(state.range(0)), state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(text::Utf16ToUtf8(utf16));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(Utf8ToUtf16)->ArgNames({"bytes", "mixed"})->ArgsProduct({{200000, 1368}, {0, 1}});
BENCHMARK(Utf16ToUtf8)->ArgNames({"bytes", "mixed"})->ArgsProduct({{200000, 1368}, {0, 1}});

// A Corvex object straight from the library's class factory (no registry needed); the getters read no core.
ICorvex* Corvex() {
  static ICorvex* object = [] () -> ICorvex* {
    void* library = dlopen(SARN_BENCH_API_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    auto getClassObject = reinterpret_cast<DllGetClassObjectFunction>(dlsym(library, "DllGetClassObject"));
    IClassFactory* factory = nullptr;
    if (!getClassObject || getClassObject(CLSID_Corvex, IID_IClassFactory, reinterpret_cast<void**>(&factory)) != S_OK)
      return nullptr;
    void* corvex = nullptr;
    factory->CreateInstance(nullptr, IID_ICorvex, &corvex);
    factory->Release();
    return static_cast<ICorvex*>(corvex);
  }();
  return object;
}

constexpr DISPID kErrorCode = 0x2b;
constexpr DISPID kVersionNumber = 0x0d;

void CorvexVtableGet(benchmark::State& state) {
  ICorvex* corvex = Corvex();
  if (corvex == nullptr) return state.SkipWithError("no Corvex object");
  const bool text = state.range(0) != 0;
  for (auto _ : state) {
    if (text) {
      BSTR value = nullptr;
      corvex->get_VersionNumber(&value);
      SysFreeString(value);
    } else {
      INT value = 0;
      corvex->get_ErrorCode(&value);
      benchmark::DoNotOptimize(value);
    }
  }
}

void CorvexInvokeGet(benchmark::State& state) {
  ICorvex* corvex = Corvex();
  if (corvex == nullptr) return state.SkipWithError("no Corvex object");
  const DISPID member = state.range(0) != 0 ? kVersionNumber : kErrorCode;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  for (auto _ : state) {
    VARIANT result;
    VariantInit(&result);
    corvex->Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
    VariantClear(&result);
  }
}

BENCHMARK(CorvexVtableGet)->ArgName("bstr")->Arg(0)->Arg(1);
BENCHMARK(CorvexInvokeGet)->ArgName("bstr")->Arg(0)->Arg(1);

}  // namespace
