#include "sealing/FeatureBlock.h"

#include <filesystem>
#include <functional>

#include "crypto/Aes.h"
#include "crypto/Random.h"
#include "crypto/Rsa.h"
#include "crypto/Sha.h"
#include "logging/Logger.h"
#include "sealing/FeatureTlv.h"
#include "sealing/FingerPosition.h"
#include "sealing/SealResult.h"

namespace sarn::core::sealing {
namespace {

using logging::Logger;

// The texts one sealer writes at its steps.
struct SealerTexts {
  std::string_view emptyLine;  // empty means: no test for an empty input
  std::string_view dataStep;
  std::string_view dataFails;
  std::string_view outerStep;
  std::string_view outerFails;
};

constexpr SealerTexts kTemplateTexts{"$QVCore$ ISO Template is Empty",
                                     "$QVCore$ formEncryptedTemplate Function call...",
                                     "$QVCore$ formEncryptedTemplate Fails",
                                     "$QVCore$ formFeatureEncryptedTemplate Function call...",
                                     "$QVCore$ formFeatureEncryptedTemplate Fails"};
constexpr SealerTexts kImageTexts{"$QVCore$ ISO Image is Empty", "$QVCore$ formEncryptedImage Function call...",
                                  "$QVCore$ formEncryptedImage Fails",
                                  "$QVCore$ formFeatureEncryptedTemplate Function call...",
                                  "$QVCore$ formFeatureEncryptedTemplate Fails"};
constexpr SealerTexts kGdxTemplateTexts{"", "$QVCore$ formEncryptedTemplate Function call...",
                                        "$QVCore$ formEncryptedTemplate Fails",
                                        "$QVCore$ formGDXEncryptedTemplate Function call...",
                                        "$QVCore$ formGDXEncryptedTemplate Fails"};
constexpr SealerTexts kGdxImageTexts{"", "$QVCore$ formEncryptedImage Function call...",
                                     "$QVCore$ formEncryptedImage Fails",
                                     "$QVCore$ formFeatureEncryptedTemplate Function call...",
                                     "$QVCore$ formFeatureEncryptedTemplate Fails"};

// Where a sealer's data comes from and where its block goes.
struct SealerTarget {
  std::span<const std::uint8_t> data;
  std::size_t capacity;
  std::function<void(std::span<const std::uint8_t>)> store;
};

std::int32_t OutsideLimits(std::string_view what) {
  Logger::Error(Logger::Format("$QVCore$ Feature block refused: %.*s outside the block's limits",
                               static_cast<int>(what.size()), what.data()));
  return kOutsideLimits;
}

// The session key of one block, drawn fresh.
std::int32_t GenerateSessionKey(const state::SealEnvironment& environment, crypto::SecureBytes& key) {
  Logger::Info("$QVCore$ GenerateSessionKey Function calls...");
  key.assign(crypto::kSessionKeyBytes, 0);
  const std::int32_t code = crypto::CXGenerateKey(key, environment.random);
  if (code != kSealOk) Logger::Debug("$QVCore$ SessionGeneration Fails");
  return code;
}

std::int32_t EncryptForPartner(std::span<const std::uint8_t> plain, const std::filesystem::path& keyFile,
                               crypto::Bytes& encrypted) {
  Logger::Info("$QVCore$ formEncryptedSession Function call...");
  const std::int32_t code = crypto::CXRsaEncryptWithKeyFile(plain, keyFile, encrypted);
  if (code != kSealOk) {
    Logger::Debug("$QVCore$ Unable to Encrypt the session value");
    Logger::Debug("$QVCore$ formEncryptedSession Fails");
  }
  return code;
}

std::int32_t Encrypt(std::span<const std::uint8_t> plain, const crypto::SecureBytes& key, crypto::Bytes& ciphertext,
                     const SealerTexts& texts) {
  const std::int32_t code = crypto::CXAesEncrypt(plain, key, ciphertext);
  if (code != kSealOk) {
    Logger::Error("$QVCore$ Encryption Failed for Template...");
    Logger::Debug(texts.dataFails);
  }
  return code;
}

std::int32_t StoreBlock(const SealerTarget& target, const std::optional<crypto::Bytes>& block,
                        const SealerTexts& texts) {
  Logger::Info(texts.outerStep);
  if (!block) {
    Logger::Debug(texts.outerFails);
    return OutsideLimits("a length");
  }
  target.store(*block);
  Logger::Debug(Logger::Format("$QVCore$ Feature block of %zu bytes", block->size()));
  Logger::Info("$QVCore$ Encryption Finish Success...");
  return kSealOk;
}

std::int32_t SealFeature(state::CoreState& state, state::InstanceFields& fields,
                         const state::SealEnvironment& environment, const SealerTarget& target,
                         const SealerTexts& texts) {
  const std::filesystem::path keyFile(std::string(state.settings.partnerKeyFile.View()));
  if (target.data.empty()) {
    Logger::Error(texts.emptyLine);
    return kTemplateEmpty;
  }
  const auto position = FingerPositionName(fields.fingerId);
  if (!position) return OutsideLimits("the finger position");
  crypto::SecureBytes key;
  if (std::int32_t code = GenerateSessionKey(environment, key); code != kSealOk) return code;
  crypto::Bytes encryptedKey;
  if (std::int32_t code = EncryptForPartner(key, keyFile, encryptedKey); code != kSealOk) return code;

  const DeviceIdentity device = DeviceOfKind(state.results.scannerKindShown);
  const InnerBlockInput input{target.data, *position, fields.userId.View(), fields.appTimeStamp,
                              fields.appSessionId, device};
  const std::size_t cipherLength = crypto::AesCiphertextLength(InnerBlockLength(input));
  const std::size_t total = FeatureOuterLength(encryptedKey.size(), cipherLength);
  if (!InnerBlockEncodable(input) || cipherLength > kLargestTlvLength || total > kLargestTlvLength ||
      total > target.capacity) {
    return OutsideLimits("the block or one of its elements");
  }

  Logger::Info(texts.dataStep);
  fields.serialNumber.Assign(device.serial);
  const auto inner = InnerBlock(input);
  if (!inner) return OutsideLimits("an inner length");
  crypto::Bytes hash;
  if (std::int32_t code = crypto::CXSha(*inner, crypto::kSha512, hash); code != kSealOk) {
    Logger::Error("$QVCore$ Hashing Failed for Template...");
    Logger::Debug(texts.dataFails);
    return code;
  }
  crypto::Bytes ciphertext;
  if (std::int32_t code = Encrypt(*inner, key, ciphertext, texts); code != kSealOk) return code;
  fields.userId.Wipe();
  fields.serialNumber.Wipe();
  state.results.templateData.Wipe();
  return StoreBlock(target, FeatureOuterBlock(encryptedKey, ciphertext, hash), texts);
}

std::int32_t SealGdx(state::CoreState& state, state::InstanceFields& fields,
                     const state::SealEnvironment& environment, const SealerTarget& target,
                     const SealerTexts& texts) {
  const std::filesystem::path keyFile(std::string(state.settings.partnerKeyFile.View()));
  crypto::SecureBytes key;
  if (std::int32_t code = GenerateSessionKey(environment, key); code != kSealOk) return code;
  const auto session = SessionElement(key, fields.appSessionId, fields.appTimeStamp);
  if (!session) return OutsideLimits("the session id or time stamp");
  crypto::Bytes encryptedKey;
  if (std::int32_t code = EncryptForPartner(*session, keyFile, encryptedKey); code != kSealOk) return code;

  const std::size_t cipherLength = crypto::AesCiphertextLength(target.data.size());
  const std::size_t total = GdxOuterLength(encryptedKey.size(), cipherLength);
  if (cipherLength > kLargestTlvLength || total > kLargestTlvLength || total > target.capacity) {
    return OutsideLimits("the block or its ciphertext");
  }
  Logger::Info(texts.dataStep);
  crypto::Bytes ciphertext;
  if (std::int32_t code = Encrypt(target.data, key, ciphertext, texts); code != kSealOk) return code;
  return StoreBlock(target, GdxOuterBlock(encryptedKey, ciphertext), texts);
}

template <std::size_t Capacity>
std::function<void(std::span<const std::uint8_t>)> StoreInto(state::ByteBuffer<Capacity>& destination) {
  return [&destination](std::span<const std::uint8_t> block) { destination.Assign(block); };
}

SealerTarget TemplateTarget(state::CoreResults& results) {
  return {results.templateData.Bytes(), results.encryptedTemplate.kCapacity, StoreInto(results.encryptedTemplate)};
}

}  // namespace

std::int32_t sealFeatureTemplate(state::CoreState& state, state::InstanceFields& fields,
                                 const state::SealEnvironment& environment) {
  return SealFeature(state, fields, environment, TemplateTarget(state.results), kTemplateTexts);
}

std::int32_t sealFeatureImage(state::CoreState& state, state::InstanceFields& fields,
                              const state::SealEnvironment& environment) {
  auto& results = state.results;
  return SealFeature(state, fields, environment,
                     {results.imageRecord.Bytes(), results.encryptedImage.kCapacity, StoreInto(results.encryptedImage)},
                     kImageTexts);
}

std::int32_t sealGdxTemplate(state::CoreState& state, state::InstanceFields& fields,
                             const state::SealEnvironment& environment) {
  return SealGdx(state, fields, environment, TemplateTarget(state.results), kGdxTemplateTexts);
}

std::int32_t sealGdxImage(state::CoreState& state, state::InstanceFields& fields,
                          const state::SealEnvironment& environment) {
  auto& results = state.results;
  // The sealed block replaces the record it was made from, so the record is copied before it is overwritten.
  const crypto::SecureBytes record(results.imageRecord.Bytes().begin(), results.imageRecord.Bytes().end());
  return SealGdx(state, fields, environment, {record, results.imageRecord.kCapacity, StoreInto(results.imageRecord)},
                 kGdxImageTexts);
}

}  // namespace sarn::core::sealing
