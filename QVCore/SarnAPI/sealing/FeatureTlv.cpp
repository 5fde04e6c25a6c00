#include "sealing/FeatureTlv.h"

#include "sealing/BioElement.h"

namespace sarn::core::sealing {
namespace {

enum Tag : std::uint8_t {
  kDataGroup = 11,
  kPersonGroup = 12,
  kDeviceGroup = 13,
  kType = 21,
  kPosition = 22,
  kData = 23,
  kUserId = 31,
  kTimeStamp = 32,
  kSessionId = 33,
  kModel = 41,
  kSerial = 42,
  kOuterKey = 1,
  kOuterCiphertext = 2,
  kOuterHash = 3,
  kSessionKey = 11,
  kSessionIdInSession = 12,
  kTimeStampInSession = 13,
};

constexpr std::size_t kHeaderBytes = 3;  // tag and length
constexpr std::size_t kTypeBytes = 3;    // "FMR" or "FIR"

// Appends fields to a block; once a number does not fit its width the block is spoilt and refused.
template <typename Container>
class TlvWriter {
 public:
  void Number(long long value, int width) {
    const auto bytes = DecimalToHexadecimal(value, width);
    if (!bytes) {
      ok_ = false;
      return;
    }
    out_.insert(out_.end(), bytes->begin(), bytes->end());
  }
  void Length(std::size_t length) {
    if (length > kLargestTlvLength) {
      ok_ = false;
      return;
    }
    Number(static_cast<long long>(length), 2);
  }
  void Header(std::uint8_t tag, std::size_t length) {
    Number(tag, 1);
    Length(length);
  }
  void Raw(std::span<const std::uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
  void Raw(std::string_view text) { Raw(crypto::AsBytes(text)); }
  template <typename Value>
  void Element(std::uint8_t tag, const Value& value) {
    Header(tag, std::size(value));
    Raw(value);
  }
  std::optional<Container> Finish() {
    if (!ok_) return std::nullopt;
    return std::move(out_);
  }

 private:
  Container out_;
  bool ok_ = true;
};

std::size_t DataGroupLength(const InnerBlockInput& in) {
  return 3 * kHeaderBytes + kTypeBytes + in.position.size() + in.data.size();
}
std::size_t PersonGroupLength(const InnerBlockInput& in) {
  return 3 * kHeaderBytes + in.userId.size() + in.timeStamp.size() + in.sessionId.size();
}
std::size_t DeviceGroupLength(const InnerBlockInput& in) {
  return 2 * kHeaderBytes + in.device.model.size() + in.device.serial.size();
}

}  // namespace

std::optional<crypto::Bytes> DecimalToHexadecimal(long long value, int n) {
  if (n <= 0 || n > 8) return std::nullopt;
  int digits = 0;
  for (long long rest = value; rest > 0; rest >>= 4) ++digits;
  if (digits > 2 * n) return std::nullopt;
  crypto::Bytes bytes(static_cast<std::size_t>(n));
  auto bits = static_cast<unsigned long long>(value);
  for (int i = n - 1; i >= 0; --i, bits >>= 8) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits);
  return bytes;
}

DeviceIdentity DeviceOfKind(int scannerKind) {
  switch (scannerKind) {
    case 0: return {"CSD200", "000000000"};
    case 1: return {"QV100", "SA0000000"};
    case 3: return {"UareU4500", "000000000"};
    case 4: return {"FM220", "00000000"};
    case 5: return {"eikonTOUCH", "000000000"};
    default: return {"", ""};
  }
}

std::size_t InnerBlockLength(const InnerBlockInput& input) {
  return 3 * kHeaderBytes + DataGroupLength(input) + PersonGroupLength(input) + DeviceGroupLength(input);
}

bool InnerBlockEncodable(const InnerBlockInput& input) {
  return DataGroupLength(input) <= kLargestTlvLength && PersonGroupLength(input) <= kLargestTlvLength &&
         DeviceGroupLength(input) <= kLargestTlvLength;
}

std::optional<crypto::SecureBytes> InnerBlock(const InnerBlockInput& input) {
  TlvWriter<crypto::SecureBytes> out;
  out.Header(kDataGroup, DataGroupLength(input));
  out.Element(kType, RecordType(input.data));
  out.Element(kPosition, input.position);
  out.Element(kData, input.data);
  out.Header(kPersonGroup, PersonGroupLength(input));
  out.Element(kUserId, input.userId);
  out.Element(kTimeStamp, input.timeStamp);
  out.Element(kSessionId, input.sessionId);
  out.Header(kDeviceGroup, DeviceGroupLength(input));
  out.Element(kModel, input.device.model);
  out.Element(kSerial, input.device.serial);
  return out.Finish();
}

std::optional<crypto::Bytes> FeatureOuterBlock(std::span<const std::uint8_t> encryptedKey,
                                               std::span<const std::uint8_t> ciphertext,
                                               std::span<const std::uint8_t> hash) {
  TlvWriter<crypto::Bytes> out;
  out.Length(encryptedKey.size() + ciphertext.size() + hash.size() + 11);
  out.Element(kOuterKey, encryptedKey);
  out.Element(kOuterCiphertext, ciphertext);
  out.Element(kOuterHash, hash);
  return out.Finish();
}

std::optional<crypto::Bytes> GdxOuterBlock(std::span<const std::uint8_t> encryptedKey,
                                           std::span<const std::uint8_t> ciphertext) {
  TlvWriter<crypto::Bytes> out;
  out.Length(GdxOuterLength(encryptedKey.size(), ciphertext.size()));
  out.Element(kOuterKey, encryptedKey);
  out.Element(kOuterCiphertext, ciphertext);
  return out.Finish();
}

std::optional<crypto::SecureBytes> SessionElement(std::span<const std::uint8_t> sessionKey,
                                                  std::string_view sessionId, std::string_view timeStamp) {
  TlvWriter<crypto::SecureBytes> out;
  out.Element(kSessionKey, sessionKey);
  out.Element(kSessionIdInSession, sessionId);
  out.Element(kTimeStampInSession, timeStamp);
  return out.Finish();
}

}  // namespace sarn::core::sealing
