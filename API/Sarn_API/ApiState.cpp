#include "ApiState.h"

#include <algorithm>

namespace sarn::api {

ApiState& State() {
  static ApiState state;
  return state;
}

void ResetRequestInputs() {
  RequestInputs& in = State().inputs;
  in.pidVersion.Wipe();
  in.demoXml.Wipe();
  in.pvXml.Wipe();
  in.userId.Wipe();
  in.localFilePath.Wipe();
  in.sessionId.Wipe();
  in.timeStamp.Wipe();
  in.keyFilePath.Wipe();
  in.certificateFile.Wipe();
  in.certificateText.Wipe();
  in.fingerId = 0;
  in.enableEncryption = 0;
  in.dataRequestMode = 0;
  in.enableLog = 0;
}

void ClearResultBuffers() {
  ResultBuffers& r = State().results;
  r.feature.Wipe();
  r.stringImage.Wipe();
  r.savedImagePath.Wipe();
  r.serialNumber.Wipe();
  r.terminalId.Wipe();
  r.dataXml.Wipe();
  r.uidaiSessionKey.Wipe();
  r.cxSessionKey.Wipe();
  r.hmacXml.Wipe();
  r.certificateExpiry.Wipe();
  r.de63.Wipe();
  r.de127.Wipe();
  BestFingerStore& store = State().bestFinger;
  std::fill(store.templates[0].begin(), store.templates[0].end(), 0);
  store.lengths[0] = 0;
}

void ClearPerCaptureValues() {
  State().bestFinger.nfiq[0] = 0;
  State().bestFinger.attempts[0] = 0;
}

}  // namespace sarn::api
