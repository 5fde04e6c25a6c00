package SARN_API;

/**
 * Fingerprint capture through the kit's public library: captures in the data modes of the kit, their results,
 * template comparison and generalisation, and the scanner's connection state. Every instance works on the one
 * process-wide state of the library: inputs set through one object are seen by all. A capture's outcome is
 * {@link #ErrorCode()}, read after the call.
 */
public class Corvex {
  static {
    System.loadLibrary("SARN_API");
  }

  // Captures: finger positions 1..10 (0, unknown, where noted), the outcome in ErrorCode().
  public native void GetFeatureUIDAIData(int finger);
  public native void GetFeatureNPCIData(int finger); // 0..10
  public native void GetFeatureBFDData(int finger);
  public native void GetFeatureTFAData(int finger, int attempt); // attempt 1..4
  public native void GetFeature(String userId, int finger); // 0..10; user ID 1..16 characters
  public native void GetFeatureAccrual(String userId, int finger); // three captures generalised into one

  // Best-finger store.
  public native void FormBFDXML();
  public native void ClearBFDData();
  public native int BFDCaptureStatus();

  // Matching on Base64 templates: 1 match, 0 no match, negative codes for failures.
  public native int BioCompare(String galleryTemplate, String liveTemplate);
  public native int GeneralizeTemplate(String first, String second, String third); // 1..3 for the best

  public native int IsScannerConnected();
  public native int ErrorCode();
  public native int NFIQValue();
  public native int CaptureAttempt();

  // Settings.
  public native void EnableLog(int logType);
  public native void EnableEncryption(int enable);
  public native void SaveImage(int mode); // 1 BMP, 2 PNG
  public native void IsGUIRequired(boolean required);
  public native void SessionID(String sessionId);
  public native void TimeStamp(String timeStamp);
  public native void LocalFilePath(String folder);
  public native void UIDAIXMLVersion(String version);
  public native void DemoXML(String xml);
  public native void PVXML(String xml);
  public native void UIDAICertFile(String path);
  public native void UIDAICert(String certificate);
  public native void WindowTitle(String title);

  // Results of the last capture.
  public native String Feature();
  public native String StringImage();
  public native String SavedImagePath();
  public native String LocalFilePath();
  public native String TimeStamp(); // the time stamp written into the last sealed block
  public native String SerialNumber();
  public native String TerminalID();
  public native String DataXML();
  public native String HmacXML();
  public native String UIDAIEncSessionKey();
  public native String CXEncSessionKey();
  public native String UIDAICertExpiryDate();
  public native String DE63Data();
  public native String DE127PartialData();
  public native String ComputerMacID();
  public native String VersionNumber();
  public native String GetBMPImageData(); // Base64 BMP of the last capture
}
