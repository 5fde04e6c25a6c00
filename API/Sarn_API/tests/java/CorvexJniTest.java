import SARN_API.Corvex;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Base64;
import java.util.List;
import java.util.function.Predicate;

/**
 * Every native method of SARN_API.Corvex against the fake core. The properties sarn.folder and sarn.calls name the
 * folder of the library copy beside its fake core and the fake core's call log. Prints each failure and exits 1
 * when there is one.
 */
public class CorvexJniTest {
  private static final Corvex corvex = new Corvex();
  private static Path log;
  private static final List<String> failures = new ArrayList<>();

  private static void check(boolean ok, String what) {
    if (!ok) failures.add(what);
  }

  private static void expect(Object expected, Object actual, String what) {
    check(expected == null ? actual == null : expected.equals(actual),
          what + ": expected <" + expected + "> but was <" + actual + ">");
  }

  // The fake core's calls since the last clearing, without instance numbers.
  private static List<String> calls() throws Exception {
    List<String> lines = new ArrayList<>();
    if (!Files.exists(log)) return lines;
    for (String line : Files.readAllLines(log, StandardCharsets.UTF_8)) {
      lines.add(line.replaceFirst("^(\\S+) \\d+( |$)", "$1$2").trim());
    }
    return lines;
  }

  private static void clearCalls() throws Exception {
    Files.deleteIfExists(log);
  }

  private static boolean called(Predicate<String> line) throws Exception {
    return calls().stream().anyMatch(line);
  }

  private static String repeat(char c, int count) {
    return String.valueOf(c).repeat(count);
  }

  private static String template(char tag) {
    byte[] bytes = new byte[600];
    java.util.Arrays.fill(bytes, (byte) tag);
    return Base64.getEncoder().encodeToString(bytes);
  }

  private static void userIdTooLong() throws Exception {
    corvex.ClearBFDData(); // ErrorCode -503
    clearCalls();
    corvex.GetFeature(repeat('u', 17), 1);
    expect(-503, corvex.ErrorCode(), "GetFeature with a 17-byte user ID keeps ErrorCode");
    check(calls().isEmpty(), "GetFeature with a 17-byte user ID calls the core: " + calls());
    // Bytes count, not characters: 9 two-byte characters are 18 bytes.
    corvex.GetFeatureAccrual(repeat('\u00e9', 9), 1);
    check(calls().isEmpty(), "GetFeatureAccrual with an 18-byte user ID calls the core");
    corvex.GetFeature(null, 1);
    corvex.GetFeature("bad\ud800", 1);
    check(calls().isEmpty(), "GetFeature with a null or unpaired user ID calls the core");
    expect(-503, corvex.ErrorCode(), "silent user-ID refusals keep ErrorCode");
  }

  private static void fingerRanges() throws Exception {
    clearCalls();
    corvex.GetFeatureUIDAIData(0);
    expect(-501, corvex.ErrorCode(), "GetFeatureUIDAIData(0)");
    check(!called(l -> l.startsWith("ImageCapturingProcess")), "GetFeatureUIDAIData(0) captures");
    corvex.GetFeatureNPCIData(0);
    expect(0, corvex.ErrorCode(), "GetFeatureNPCIData(0)");
    check(called(l -> l.equals("SetDataRequestParameter 2")), "GetFeatureNPCIData(0) runs mode 2: " + calls());
    corvex.GetFeatureBFDData(11);
    expect(-501, corvex.ErrorCode(), "GetFeatureBFDData(11)");
    corvex.GetFeatureTFAData(3, 5);
    expect(-502, corvex.ErrorCode(), "GetFeatureTFAData(3, 5)");
  }

  private static void compareOrder() throws Exception {
    clearCalls();
    int r = corvex.BioCompare(template('G'), template('L'));
    check(called(l -> l.equals("CompareFingerprints L/600 G/600")), "BioCompare passes the live template first: "
          + calls());
    expect(0, r, "BioCompare of different templates");
    expect(0, corvex.BioCompare(null, template('L')), "BioCompare with a null gallery");
    expect(0, corvex.BioCompare(template('G'), ""), "BioCompare with an empty live template");
  }

  private static void demoXml() throws Exception {
    corvex.DemoXML("<Demo/>");
    corvex.DemoXML("");
    clearCalls();
    corvex.GetFeatureUIDAIData(1);
    check(called(l -> l.equals("SetDemoXML")), "DemoXML(\"\") clears: " + calls());
    corvex.DemoXML("<Demo/>");
    corvex.DemoXML(repeat('d', 1024));
    expect(-518, corvex.ErrorCode(), "DemoXML of 1,024 bytes");
    clearCalls();
    corvex.GetFeatureUIDAIData(1);
    expect(-518, corvex.ErrorCode(), "capture after an over-long DemoXML");
    check(!called(l -> l.startsWith("ImageCapturingProcess")), "capture after an over-long DemoXML ran");
    corvex.DemoXML("<Demo/>");
    clearCalls();
    corvex.GetFeatureUIDAIData(1);
    check(called(l -> l.equals("SetDemoXML <Demo/>")), "DemoXML that fits is handed on: " + calls());
  }

  private static void generalize() {
    String t = template('A');
    expect(-12, corvex.GeneralizeTemplate(null, t, t), "GeneralizeTemplate(null, ...)");
    expect(-12, corvex.GeneralizeTemplate(t, "\udc00", t), "GeneralizeTemplate with a lone surrogate");
    expect(-12, corvex.GeneralizeTemplate(t, t, "a\u0000b"), "GeneralizeTemplate with U+0000");
    expect(-5, corvex.GeneralizeTemplate(t, "", t), "GeneralizeTemplate with an empty text");
    expect(1, corvex.GeneralizeTemplate(t, t, t), "GeneralizeTemplate of three templates");
  }

  private static void nonAsciiFolder(Path base) throws Exception {
    String folder = base.resolve("caf\u00e9-\u4e2d\u6587-\ud83d\ude00").toString();
    Files.createDirectories(Path.of(folder));
    corvex.LocalFilePath(folder);
    expect(folder, corvex.LocalFilePath(), "LocalFilePath reads back");
    corvex.SaveImage(1);
    clearCalls();
    corvex.GetFeature("user", 1);
    check(called(l -> l.equals("SetLocalFilePath " + folder)), "the core gets the folder's UTF-8: " + calls());
    corvex.SaveImage(0);
    corvex.LocalFilePath(repeat('p', 1024));
    expect(-518, corvex.ErrorCode(), "LocalFilePath of 1,024 bytes");
    corvex.LocalFilePath("");
    expect("", corvex.LocalFilePath(), "LocalFilePath(\"\") clears");
  }

  // Only GetFeatureAccrual puts the default folder in place of a missing one, and only when saving.
  private static void defaultFolderRule() throws Exception {
    corvex.LocalFilePath("");
    corvex.SaveImage(1);
    clearCalls();
    corvex.GetFeatureUIDAIData(1);
    check(called(l -> l.equals("SetLocalFilePath")), "GetFeatureUIDAIData keeps the folder empty: " + calls());
    clearCalls();
    corvex.GetFeatureAccrual("user", 1);
    check(called(l -> l.startsWith("SetLocalFilePath ") && l.endsWith("/CORVEX/")),
          "GetFeatureAccrual puts the default folder: " + calls());
    corvex.SaveImage(0);
    clearCalls();
    corvex.GetFeatureAccrual("user", 1);
    check(called(l -> l.equals("SetLocalFilePath")), "GetFeatureAccrual without saving keeps it empty: " + calls());
  }

  // Every remaining native once: setters, getters and the calls without a row of their own.
  private static void everyNative() throws Exception {
    corvex.EnableLog(0);
    corvex.EnableEncryption(0);
    corvex.IsGUIRequired(false);
    corvex.SessionID("session");
    corvex.TimeStamp("2026-01-01T00:00:00");
    corvex.UIDAIXMLVersion("2.0");
    corvex.PVXML("<Pv/>");
    corvex.UIDAICertFile("");
    corvex.UIDAICert("");
    corvex.WindowTitle("Capture");
    corvex.GetFeature("user", 2);
    expect(0, corvex.ErrorCode(), "GetFeature");
    check(called(l -> l.equals("SetUserID user")), "GetFeature hands on the user ID");
    check(called(l -> l.equals("SetWindowTitle Capture")), "WindowTitle is handed on");
    check(!corvex.Feature().isEmpty(), "Feature after GetFeature");
    expect("FAKE-SERIAL-01", corvex.SerialNumber(), "SerialNumber");
    expect("02:00:00:00:00:01", corvex.ComputerMacID(), "ComputerMacID");
    expect("2026-01-02T03:04:05", corvex.TimeStamp(), "TimeStamp gives the capture's time stamp");
    expect(2, corvex.NFIQValue(), "NFIQValue");
    expect(0, corvex.CaptureAttempt(), "CaptureAttempt");
    corvex.GetFeatureAccrual("user", 2);
    check(!corvex.StringImage().isEmpty(), "StringImage after GetFeatureAccrual");
    expect("/fake/saved.png", corvex.SavedImagePath(), "SavedImagePath");
    check(!corvex.GetBMPImageData().isEmpty(), "GetBMPImageData");
    corvex.GetFeatureUIDAIData(1);
    expect("public", corvex.TerminalID(), "TerminalID");
    expect("DATA-XML", corvex.DataXML(), "DataXML");
    expect("DATA-XML", corvex.DataXML(), "DataXML read twice");
    expect("HMAC", corvex.HmacXML(), "HmacXML");
    expect("UIDAI-KEY", corvex.UIDAIEncSessionKey(), "UIDAIEncSessionKey");
    expect("CX-KEY", corvex.CXEncSessionKey(), "CXEncSessionKey");
    expect("20301231", corvex.UIDAICertExpiryDate(), "UIDAICertExpiryDate");
    corvex.GetFeatureNPCIData(1);
    expect("DE63", corvex.DE63Data(), "DE63Data");
    expect("DE127", corvex.DE127PartialData(), "DE127PartialData");
    corvex.GetFeatureBFDData(1);
    expect(0, corvex.BFDCaptureStatus(), "BFDCaptureStatus after a kept finger");
    corvex.FormBFDXML();
    corvex.GetFeatureTFAData(1, 1);
    expect(0, corvex.ErrorCode(), "GetFeatureTFAData(1, 1)");
    expect(0, corvex.IsScannerConnected(), "IsScannerConnected");
    expect("3.10.4.1", corvex.VersionNumber(), "VersionNumber");
  }

  public static void main(String[] args) throws Exception {
    log = Path.of(System.getProperty("sarn.calls"));
    userIdTooLong();
    fingerRanges();
    compareOrder();
    demoXml();
    generalize();
    nonAsciiFolder(Path.of(System.getProperty("sarn.folder")));
    defaultFolderRule();
    everyNative();
    for (String failure : failures) System.out.println("FAIL: " + failure);
    System.out.println(failures.isEmpty() ? "CorvexJniTest passed" : failures.size() + " failures");
    System.exit(failures.isEmpty() ? 0 : 1);
  }
}
