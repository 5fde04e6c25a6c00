// The automation class "SARN_API.Corvex" for COM clients: its identifiers, the dual interface ICorvex (C++ form and
// vtable form) and the one member list both forms and the server's dispatch table are made from.
//
// A client links the kit's COM layer (platform/com.h), registers libSARN_API.so with `sarn-regsvr`, then:
//   CLSID clsid; CLSIDFromProgID(u"SARN_API.Corvex", &clsid);
//   ICorvex* corvex; CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ICorvex, (void**)&corvex);
#pragma once

#include "platform/com.h"

inline constexpr GUID LIBID_SARN_APILib = {0x842E9292, 0x1318, 0x45DA, {0x82, 0x3C, 0x1B, 0x69, 0x70, 0x99, 0xFD, 0x37}};
inline constexpr IID IID_ICorvex = {0x82E10D3B, 0x6409, 0x46D7, {0xAB, 0xEA, 0x12, 0xD6, 0xE6, 0xA6, 0xCB, 0x6B}};
inline constexpr CLSID CLSID_Corvex = {0xF2564EAD, 0x8008, 0x4494, {0x89, 0x64, 0x2C, 0x06, 0xDC, 0xDF, 0x1F, 0x85}};
inline constexpr GUID APPID_SARN_API = {0xB41BF8F5, 0x4D53, 0x43F4, {0x9D, 0x49, 0x6B, 0x82, 0x48, 0x27, 0x1B, 0x53}};

// The members in slot order (after the seven of IDispatch): X(kind, name, DISPID, parameters, types), where kind is
// Method, Get or Put; `parameters` is the C++ parameter list after the object; `types` names the automation types
// of the parameters in order ("i" INT or LONG, "s" BSTR) and, after a colon, the [out, retval] value's.
#define SARN_CORVEX_MEMBERS(X)                                                                                  \
  X(Method, GetFeatureUIDAIData, 0x01, (INT iFingerID), "i")                                                    \
  X(Method, GetFeatureNPCIData, 0x02, (INT iFingerID), "i")                                                     \
  X(Method, GetFeatureBFDData, 0x03, (INT iFingerID), "i")                                                      \
  X(Method, GetFeature, 0x04, (BSTR UserID, INT iFingerID), "si")                                               \
  X(Method, GetFeatureAccrual, 0x05, (BSTR UserID, INT iFingerID), "si")                                        \
  X(Method, GetFeatureTFAData, 0x06, (INT iFingerID, INT iCaptureAttempt), "ii")                                \
  X(Method, FormBFDXML, 0x07, (), "")                                                                           \
  X(Method, ClearBFDData, 0x08, (), "")                                                                         \
  X(Get, Feature, 0x09, (BSTR * pVal), ":s")                                                                    \
  X(Get, LocalFilePath, 0x0a, (BSTR * pVal), ":s")                                                              \
  X(Put, LocalFilePath, 0x0a, (BSTR newVal), "s")                                                               \
  X(Get, StringImage, 0x0b, (BSTR * pVal), ":s")                                                                \
  X(Get, TerminalID, 0x0c, (BSTR * pVal), ":s")                                                                 \
  X(Get, VersionNumber, 0x0d, (BSTR * pVal), ":s")                                                              \
  X(Put, DemoXML, 0x0e, (BSTR newVal), "s")                                                                     \
  X(Get, DE127PartialData, 0x0f, (BSTR * pVal), ":s")                                                           \
  X(Put, SessionID, 0x10, (BSTR newVal), "s")                                                                   \
  X(Get, SaveImage, 0x11, (INT * pVal), ":i")                                                                   \
  X(Put, SaveImage, 0x11, (INT newVal), "i")                                                                    \
  X(Get, SavedImagePath, 0x12, (BSTR * pVal), ":s")                                                             \
  X(Put, EnableLog, 0x13, (INT newVal), "i")                                                                    \
  X(Get, DataXML, 0x14, (BSTR * pVal), ":s")                                                                    \
  X(Get, UIDAIEncSessionKey, 0x15, (BSTR * pVal), ":s")                                                         \
  X(Get, CXEncSessionKey, 0x16, (BSTR * pVal), ":s")                                                            \
  X(Get, HmacXML, 0x17, (BSTR * pVal), ":s")                                                                    \
  X(Get, UIDAICertExpiryDate, 0x18, (BSTR * pVal), ":s")                                                        \
  X(Put, PVXML, 0x19, (BSTR newVal), "s")                                                                       \
  X(Get, DE63Data, 0x1a, (BSTR * pVal), ":s")                                                                   \
  X(Put, EnableEncryption, 0x1b, (INT newVal), "i")                                                             \
  X(Get, CaptureAttempt, 0x1c, (INT * pVal), ":i")                                                              \
  X(Get, NFIQValue, 0x1d, (INT * pVal), ":i")                                                                   \
  X(Put, UIDAIXMLVersion, 0x1e, (BSTR newVal), "s")                                                             \
  X(Get, BFDCaptureStatus, 0x1f, (INT * pVal), ":i")                                                            \
  X(Get, SerialNumber, 0x20, (BSTR * pVal), ":s")                                                               \
  X(Get, TimeStamp, 0x21, (BSTR * pVal), ":s")                                                                  \
  X(Put, TimeStamp, 0x21, (BSTR newVal), "s")                                                                   \
  X(Put, UIDAICertFile, 0x22, (BSTR newVal), "s")                                                               \
  X(Put, UIDAICert, 0x23, (BSTR newVal), "s")                                                                   \
  X(Get, ComputerMacID, 0x25, (BSTR * pVal), ":s")                                                              \
  X(Method, GeneralizeTemplate, 0x26,                                                                           \
    (BSTR strTemplateOne, BSTR strTemplateTwo, BSTR strTemplateThree, INT * iIndex), "sss:i")                  \
  X(Method, IsScannerConnected, 0x28, (INT * iIsDeviceConnected), ":i")                                         \
  X(Put, IsGUIRequired, 0x29, (LONG newVal), "i")                                                               \
  X(Get, GetBMPImageData, 0x2a, (BSTR * pVal), ":s")                                                            \
  X(Get, ErrorCode, 0x2b, (INT * pVal), ":i")                                                                   \
  X(Put, WindowTitle, 0x2c, (BSTR newVal), "s")                                                                 \
  X(Method, BioCompare, 0x2f, (BSTR strDBTemplate, BSTR strLiveTemplate, INT * iComparisonResult), "ss:i")

#define SARN_CORVEX_SLOT_Method(name) name
#define SARN_CORVEX_SLOT_Get(name) get_##name
#define SARN_CORVEX_SLOT_Put(name) put_##name
#define SARN_CORVEX_SLOT(kind, name) SARN_CORVEX_SLOT_##kind(name)

// The C++ form: a pure virtual struct whose vtable is IDispatch's seven slots followed by the members.
struct ICorvex : IDispatch {
#define SARN_CORVEX_DECLARE(kind, name, id, parameters, types) \
  virtual HRESULT STDMETHODCALLTYPE SARN_CORVEX_SLOT(kind, name) parameters = 0;
  SARN_CORVEX_MEMBERS(SARN_CORVEX_DECLARE)
#undef SARN_CORVEX_DECLARE
};

// The vtable form, as a C client sees the object: a pointer to a table of functions that take the object first.
struct ICorvexC;
#define SARN_CORVEX_PREPEND_THIS(...) (ICorvexC * This __VA_OPT__(, ) __VA_ARGS__)
#define SARN_CORVEX_UNWRAP(...) __VA_ARGS__
struct ICorvexVtbl {
  HRESULT(STDMETHODCALLTYPE* QueryInterface)(ICorvexC* This, REFIID riid, void** object);
  ULONG(STDMETHODCALLTYPE* AddRef)(ICorvexC* This);
  ULONG(STDMETHODCALLTYPE* Release)(ICorvexC* This);
  HRESULT(STDMETHODCALLTYPE* GetTypeInfoCount)(ICorvexC* This, UINT* count);
  HRESULT(STDMETHODCALLTYPE* GetTypeInfo)(ICorvexC* This, UINT index, LCID locale, ITypeInfo** info);
  HRESULT(STDMETHODCALLTYPE* GetIDsOfNames)(ICorvexC* This, REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids);
  HRESULT(STDMETHODCALLTYPE* Invoke)(ICorvexC* This, DISPID member, REFIID riid, LCID locale, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argumentError);
#define SARN_CORVEX_VTBL_ENTRY(kind, name, id, parameters, types) \
  HRESULT(STDMETHODCALLTYPE* SARN_CORVEX_SLOT(kind, name)) SARN_CORVEX_PREPEND_THIS parameters;
  SARN_CORVEX_MEMBERS(SARN_CORVEX_VTBL_ENTRY)
#undef SARN_CORVEX_VTBL_ENTRY
};
struct ICorvexC {
  const ICorvexVtbl* lpVtbl;
};

// 3 + 4 + 46 slots.
#define SARN_CORVEX_COUNT(kind, name, id, parameters, types) +1
inline constexpr int kCorvexMemberCount = 0 SARN_CORVEX_MEMBERS(SARN_CORVEX_COUNT);
#undef SARN_CORVEX_COUNT
static_assert(kCorvexMemberCount == 46);
static_assert(sizeof(ICorvexVtbl) == (3 + 4 + 46) * sizeof(void*));
