import SARN_API.Corvex;

/**
 * The kit's main job in Java: one capture in a data mode through SARN_API.Corvex, every result printed as one
 * "Name: value" line, as sarn-capture prints them.
 *
 * usage: java -Djava.library.path=DIR -cp SARN_API.jar:SARN_API-samples.jar CorvexCapture
 *            [--mode feature|accrual|uidai|npci|bfd|tfa] [--finger N] [--attempt N] [--user ID]
 *            [--encrypt SESSION-ID TIME-STAMP] [--save 1|2 --folder DIR] [--gui] [--compare]
 * A best-finger capture is sealed with FormBFDXML after it; --compare compares and generalises the captured
 * template with itself.
 * Exit status: 0 when ErrorCode is 0, 1 otherwise, 2 for bad arguments.
 */
public class CorvexCapture {
  private static final int SHOWN_CHARACTERS = 64;

  private static void text(String name, String value) {
    if (value == null) value = "";
    if (value.length() > 2 * SHOWN_CHARACTERS) {
      System.out.println(name + ": " + value.substring(0, SHOWN_CHARACTERS) + "... (" + value.length()
                         + " characters)");
    } else {
      System.out.println(name + ": " + value);
    }
  }

  private static void number(String name, int value) {
    System.out.println(name + ": " + value);
  }

  private static int usage() {
    System.err.println("usage: CorvexCapture [--mode feature|accrual|uidai|npci|bfd|tfa] [--finger N] [--attempt N]"
                       + " [--user ID] [--encrypt SESSION-ID TIME-STAMP] [--save 1|2 --folder DIR] [--gui]"
                       + " [--compare]");
    return 2;
  }

  public static void main(String[] args) {
    System.exit(run(args));
  }

  private static int run(String[] args) {
    String mode = "feature";
    String user = "user";
    String sessionId = null;
    String timeStamp = null;
    String folder = null;
    int finger = 2;
    int attempt = 1;
    int save = 0;
    boolean gui = false;
    boolean compare = false;
    try {
      for (int i = 0; i < args.length; ++i) {
        switch (args[i]) {
          case "--mode": mode = args[++i]; break;
          case "--finger": finger = Integer.parseInt(args[++i]); break;
          case "--attempt": attempt = Integer.parseInt(args[++i]); break;
          case "--user": user = args[++i]; break;
          case "--encrypt": sessionId = args[++i]; timeStamp = args[++i]; break;
          case "--save": save = Integer.parseInt(args[++i]); break;
          case "--folder": folder = args[++i]; break;
          case "--gui": gui = true; break;
          case "--compare": compare = true; break;
          default: return usage();
        }
      }
    } catch (RuntimeException e) {
      return usage();
    }

    Corvex corvex = new Corvex();
    number("ScannerState", corvex.IsScannerConnected());
    text("VersionNumber", corvex.VersionNumber());
    corvex.IsGUIRequired(gui);
    corvex.SaveImage(save);
    if (folder != null) corvex.LocalFilePath(folder);
    if (sessionId != null) {
      corvex.EnableEncryption(1);
      corvex.SessionID(sessionId);
      corvex.TimeStamp(timeStamp);
    }
    System.out.println("Capture: finger " + finger + ("tfa".equals(mode) ? ", attempt " + attempt : ""));
    switch (mode) {
      case "feature": corvex.GetFeature(user, finger); break;
      case "accrual": corvex.GetFeatureAccrual(user, finger); break;
      case "uidai": corvex.GetFeatureUIDAIData(finger); break;
      case "npci": corvex.GetFeatureNPCIData(finger); break;
      case "bfd": corvex.GetFeatureBFDData(finger); break;
      case "tfa": corvex.GetFeatureTFAData(finger, attempt); break;
      default: return usage();
    }
    number("ErrorCode", corvex.ErrorCode());
    number("NFIQValue", corvex.NFIQValue());
    number("CaptureAttempt", corvex.CaptureAttempt());
    text("SerialNumber", corvex.SerialNumber());
    text("ComputerMacID", corvex.ComputerMacID());
    text("EncTimeStamp", corvex.TimeStamp());
    switch (mode) {
      case "feature":
        text("Feature", corvex.Feature());
        break;
      case "accrual":
        text("Feature", corvex.Feature());
        text("StringImage", corvex.StringImage());
        text("SavedImagePath", corvex.SavedImagePath());
        break;
      case "npci":
        text("CXSessionKey", corvex.CXEncSessionKey());
        text("DE63Data", corvex.DE63Data());
        text("DE127PartialData", corvex.DE127PartialData());
        break;
      case "bfd":
        number("BFDCaptureStatus", corvex.BFDCaptureStatus());
        break;
      default:
        sealedResults(corvex);
        break;
    }
    if ("bfd".equals(mode)) {
      corvex.FormBFDXML();
      System.out.println("FormBFDXML");
      number("ErrorCode", corvex.ErrorCode());
      text("EncTimeStamp", corvex.TimeStamp());
      sealedResults(corvex);
    }
    if (compare) {
      String feature = corvex.Feature();
      number("BioCompare", corvex.BioCompare(feature, feature));
      number("GeneralizeTemplate", corvex.GeneralizeTemplate(feature, feature, feature));
    }
    return corvex.ErrorCode() == 0 ? 0 : 1;
  }

  private static void sealedResults(Corvex corvex) {
    text("TerminalID", corvex.TerminalID());
    text("UIDAIEncSessionKey", corvex.UIDAIEncSessionKey());
    text("CXSessionKey", corvex.CXEncSessionKey());
    text("HmacXML", corvex.HmacXML());
    text("DataXML", corvex.DataXML());
    text("UIDAICertExpiryDate", corvex.UIDAICertExpiryDate());
  }
}
