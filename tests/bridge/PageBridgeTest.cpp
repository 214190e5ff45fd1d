#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string_view>

#include "bridge/PageBridge.h"
#include "tests/bridge/BridgeTestSupport.h"
#include "tests/support/CaseName.h"

namespace velmoran::test {
namespace {

using Effects = std::vector<std::string>;

const std::string kTriggered = "log WebMessageReceived triggered";
const std::string kParseFailed = "log Failed to parse JSON.--1";
const std::string kFoundLine = "log  이미지 파일 존재 완료-----------------------------";

class PageBridgeTest : public ::testing::Test, public BridgeFixture {
 protected:
  // A capture message that only sets the capture directory.
  void UseDirectory(const char* savePath) {
    CaptureFields fields;
    fields.callMode = "\"setDir\"";
    fields.SavePath = JsonQuote(savePath);
    Send(fields.Message());
  }
  std::u16string Query(int index) {
    return Utf8ToUtf16("{\"image\":\"\",\"name\":\"n\",\"index\":" + std::to_string(index) +
                       ",\"length\":0}");
  }
};

TEST_F(PageBridgeTest, ImgSaveWritesThreeFilesAndAnswersFound) {
  const CaptureFields fields;
  EXPECT_EQ(Send(fields.Message()), (Effects{kTriggered, "log **** SavePath::C:\\velmoran_pose\\A01\\",
                                             "log JSON successfully parsed.::C:\\velmoran_pose\\A01\\\\3.png",
                                             kFoundLine, "script img_send_indx_done(3,1)"}));
  EXPECT_EQ(ReadHostFile(HostPath("velmoran_pose/A01/user.txt")), "member");
  EXPECT_EQ(ReadHostFile(HostPath("velmoran_pose/A01/3.json")), "[1,2]");
  EXPECT_EQ(ReadHostFile(HostPath("velmoran_pose/A01/3.png")), std::string("\x00\x01\x02\x03", 4));
  EXPECT_EQ(bridge.CurrentSaveDir(), u"C:\\velmoran_pose\\A01\\");
}

TEST_F(PageBridgeTest, ImageNamedOtherThanTheIndexAnswersNotFound) {
  CaptureFields fields;
  fields.filename = "\"x.png\"";
  EXPECT_EQ(Send(fields.Message()).back(), "script img_send_indx_done(3,0)");
  EXPECT_TRUE(std::filesystem::exists(HostPath("velmoran_pose/A01/x.png")));
}

TEST_F(PageBridgeTest, EmptySavePathWritesIntoTheRoot) {
  CaptureFields fields;
  fields.SavePath = "\"\"";
  EXPECT_EQ(Send(fields.Message())[1], "log **** SavePath::C:\\velmoran_pose\\\\");
  EXPECT_EQ(bridge.CurrentSaveDir(), u"C:\\velmoran_pose\\\\");
  EXPECT_TRUE(std::filesystem::is_regular_file(HostPath("velmoran_pose/user.txt")));
  EXPECT_TRUE(std::filesystem::is_regular_file(HostPath("velmoran_pose/3.json")));
  EXPECT_TRUE(std::filesystem::is_regular_file(HostPath("velmoran_pose/3.png")));
}

TEST_F(PageBridgeTest, NestedSavePathCreatesEveryLevel) {
  CaptureFields fields;
  fields.SavePath = "\"2026\\\\A01/day\"";
  Send(fields.Message());
  EXPECT_TRUE(std::filesystem::is_regular_file(HostPath("velmoran_pose/2026/A01/day/3.png")));
  EXPECT_EQ(bridge.CurrentSaveDir(), u"C:\\velmoran_pose\\2026\\A01/day\\");
}

TEST_F(PageBridgeTest, OtherCallModesOnlySetTheDirectory) {
  CaptureFields fields;
  fields.callMode = "\"ImgSave\"";  // the comparison is exact
  EXPECT_EQ(Send(fields.Message()).back(), "script img_send_indx_done(3,0)");
  EXPECT_TRUE(std::filesystem::is_directory(HostPath("velmoran_pose/A01")));
  EXPECT_TRUE(std::filesystem::is_empty(HostPath("velmoran_pose/A01")));
  EXPECT_EQ(bridge.CurrentSaveDir(), u"C:\\velmoran_pose\\A01\\");
}

TEST_F(PageBridgeTest, FourImageCheckListsTheMissingImages) {
  UseDirectory("A01");
  WriteHostFile(HostPath("velmoran_pose/A01/2.png"), "png");
  WriteHostFile(HostPath("velmoran_pose/A01/4.png"), "png");
  std::filesystem::create_directories(HostPath("velmoran_pose/A01/3.png"));  // a folder is no image
  CaptureFields fields;
  fields.callMode = "\"sendAllDataCall\"";
  fields.index = "2";
  const std::u16string message = fields.Message();
  EXPECT_EQ(Send(message),
            (Effects{kTriggered, "log **** SavePath::C:\\velmoran_pose\\A01\\",
                     "log JSON successfully parsed.::C:\\velmoran_pose\\A01\\\\2.png", kFoundLine,
                     "script img_send_indx_done(2,1)", "log 웹에서 이미지 확인  실행시.",
                     "log ***** [][0] Message received: [" + Utf16ToUtf8(message) + "]", "log 1,", "log 1,3,",
                     "script img_send_all_no(\"1,3,\")"}));
}

TEST_F(PageBridgeTest, FourImageCheckWithAllImagesAnswersAllDone) {
  UseDirectory("A01");
  for (const char* name : {"1", "2", "3", "4"}) {
    WriteHostFile(HostPath(std::string("velmoran_pose/A01/") + name + ".png"), "png");
  }
  CaptureFields fields;
  fields.callMode = "\"sendAllDataCall\"";
  const Effects effects = Send(fields.Message());
  ASSERT_GE(effects.size(), 2u);
  EXPECT_EQ(effects[effects.size() - 2], "log 모든 이미지 파일 존재 완료-----------------------------");
  EXPECT_EQ(effects.back(), "script img_send_all_done(\"\")");
}

TEST_F(PageBridgeTest, FailedSendAllDataCallStillChecksThePreviousDirectory) {
  UseDirectory("A01");
  CaptureFields fields;
  fields.callMode = "\"sendAllDataCall\"";
  fields.SavePath = "\"B02\"";
  fields.image.clear();
  const std::u16string message = fields.Message();
  EXPECT_EQ(Send(message),
            (Effects{kTriggered, "log Exception JSON parsing: Value 'image' not found", kParseFailed,
                     "log 웹에서 이미지 확인  실행시.",
                     "log ***** [][0] Message received: [" + Utf16ToUtf8(message) + "]", "log 1,", "log 1,2,",
                     "log 1,2,3,", "log 1,2,3,4,", "script img_send_all_no(\"1,2,3,4,\")"}));
  EXPECT_FALSE(std::filesystem::exists(HostPath("velmoran_pose/B02")));
  EXPECT_EQ(bridge.CurrentSaveDir(), u"C:\\velmoran_pose\\A01\\");
}

TEST_F(PageBridgeTest, AppExitTogglesFullScreenEachTime) {
  const Effects expected{kTriggered, "log Failed to parse the string into a JSON object.", kParseFailed,
                         "fullscreen"};
  EXPECT_EQ(Send(u"\"AppExit\""), expected);
  EXPECT_EQ(Send(u"\"AppExit\""), expected);
  for (const char16_t* near : {u"\"appexit\"", u"\"AppExit \"", u" \"AppExit\""}) {
    EXPECT_EQ(Send(near),
              (Effects{kTriggered, "log Failed to parse the string into a JSON object.", kParseFailed}));
  }
}

// The shell hands over the runtime's own copy of a message, read in place.
TEST_F(PageBridgeTest, MessageReadInPlaceIsHandledAsACopyIs) {
  const std::u16string message = u"\"AppExit\"";
  const Effects copied = Send(message);
  host.effects.clear();
  bridge.WebMessageReceived(std::u16string_view(message));
  EXPECT_EQ(host.effects, copied);
}

TEST_F(PageBridgeTest, UnreadableMessageIsLoggedOnly) {
  host.effects.clear();
  bridge.WebMessageReceived(nullptr);
  EXPECT_EQ(host.effects, (Effects{kTriggered, "log Failed to get JSON message."}));
}

struct DecodeFailure {
  const char16_t* message;
  std::vector<std::string> linesAfterTrigger;
};

class DecodeFailures : public PageBridgeTest, public ::testing::WithParamInterface<DecodeFailure> {};

TEST_P(DecodeFailures, LogTheirLinesAndAnswerNothing) {
  Effects expected{kTriggered};
  for (const auto& line : GetParam().linesAfterTrigger) expected.push_back("log " + line);
  EXPECT_EQ(Send(GetParam().message), expected);
  EXPECT_FALSE(std::filesystem::exists(HostPath("velmoran_pose")));
}

INSTANTIATE_TEST_SUITE_P(
    PageBridge, DecodeFailures,
    ::testing::Values(
        DecodeFailure{u"",
                      {"Exception JSON parsing: Failed to parse JSON value.", "Failed to parse JSON.--1"}},
        DecodeFailure{u"{",
                      {"Exception JSON parsing: Failed to parse JSON value.", "Failed to parse JSON.--1"}},
        DecodeFailure{u"[1,2]", {"Failed to parse JSON.--1"}},
        DecodeFailure{u"true", {"Failed to parse JSON.--1"}},
        DecodeFailure{u"null", {"Failed to parse JSON.--1"}},
        DecodeFailure{u"5", {"Exception JSON parsing: Invalid class typecast", "Failed to parse JSON.--1"}},
        DecodeFailure{u"\"[1]\"",
                      {"Exception JSON parsing: Invalid class typecast", "Failed to parse JSON.--1"}},
        DecodeFailure{u"\"{} x\"",
                      {"Failed to parse the string into a JSON object.", "Failed to parse JSON.--1"}},
        DecodeFailure{
            u"{\"image\":\"\",\"name\":\"n\",\"index\":5.0,\"length\":1}",
            {"Exception JSON parsing: '5.0' is not a valid integer value", "Failed to parse JSON.--1"}},
        DecodeFailure{u"{\"image\":\"\",\"name\":\"n\",\"index\":1}",
                      {"Exception JSON parsing: Value 'length' not found", "Failed to parse JSON.--1"}}));

TEST_F(PageBridgeTest, ImageQueryTestsThePresentDirectory) {
  EXPECT_EQ(Send(Query(7)), (Effects{kTriggered, "log JSON successfully parsed.::\\7.png",
                                     "script img_send_indx_done(7,0)"}));
  UseDirectory("A01");
  WriteHostFile(HostPath("velmoran_pose/A01/7.png"), "png");
  EXPECT_EQ(Send(Query(7)),
            (Effects{kTriggered, "log JSON successfully parsed.::C:\\velmoran_pose\\A01\\\\7.png", kFoundLine,
                     "script img_send_indx_done(7,1)"}));
  EXPECT_EQ(Send(u"{\"image\":1,\"name\":null,\"index\":\" +$7\",\"length\":true}").back(),
            "script img_send_indx_done(7,1)");
}

TEST_F(PageBridgeTest, FieldsConvertByKind) {
  CaptureFields fields;
  fields.index = "true";
  fields.member_info = "null";
  fields.poseWorldLandmarks2 = "1.50";
  EXPECT_EQ(Send(fields.Message()).back(), "script img_send_indx_done(1,0)");
  EXPECT_EQ(ReadHostFile(HostPath("velmoran_pose/A01/user.txt")), "");
  EXPECT_EQ(ReadHostFile(HostPath("velmoran_pose/A01/3.json")), "1.50");
}

// A long image is decoded where it stands in the message, or from a text of
// its own when escapes had to be resolved first: the same bytes either way,
// and ParsePageMessage still hands out the image text.
TEST_F(PageBridgeTest, LongImageGivesTheSameBytesWithOrWithoutEscapes) {
  std::string plain;
  std::string escaped;
  std::string png;
  for (int group = 0; group < 500; ++group) {
    plain += "+/+/AAEC";
    escaped += "+\\/+\\/\\u0041\\u0041EC";
    png += std::string("\xFB\xFF\xBF\x00\x01\x02", 6);
  }
  for (const std::string& image :
       {"\"data:image/png;base64," + plain + "\"", "\"data:image\\/png;base64," + escaped + "\""}) {
    CaptureFields fields;
    fields.image = image;
    std::u16string callMode;
    std::u16string imageText;
    std::int32_t index = 0;
    ASSERT_TRUE(bridge.ParsePageMessage(fields.Message(), callMode, imageText, index)) << image;
    EXPECT_TRUE(imageText == Utf8ToUtf16("data:image/png;base64," + plain)) << image;
    EXPECT_TRUE(ReadHostFile(HostPath("velmoran_pose/A01/3.png")) == png) << image;
    std::filesystem::remove(HostPath("velmoran_pose/A01/3.png"));
    Send(fields.Message());
    EXPECT_TRUE(ReadHostFile(HostPath("velmoran_pose/A01/3.png")) == png) << image;
  }
}

TEST_F(PageBridgeTest, RepeatedCaptureReplacesItsFiles) {
  CaptureFields fields;
  fields.member_info = "\"a much longer first member text\"";
  Send(fields.Message());
  fields.member_info = "\"second\"";
  fields.image = "\"DATA:IMAGE/PNG;BASE64,BAU=\"";
  Send(fields.Message());
  EXPECT_EQ(ReadHostFile(HostPath("velmoran_pose/A01/user.txt")), "second");
  EXPECT_EQ(ReadHostFile(HostPath("velmoran_pose/A01/3.png")), std::string("\x04\x05", 2));
}

TEST_F(PageBridgeTest, UnreadableKeyWritesNothing) {
  CaptureFields fields;
  fields.poseWorldLandmarks2 = "[1,2]";
  EXPECT_EQ(Send(fields.Message()),
            (Effects{kTriggered,
                     "log Exception JSON parsing: Conversion from TJSONArray to string is not supported",
                     kParseFailed}));
  EXPECT_FALSE(std::filesystem::exists(HostPath("velmoran_pose")));
  EXPECT_EQ(bridge.CurrentSaveDir(), u"");
}

TEST_F(PageBridgeTest, RootedPoseFileInsideTheRootIsWrittenThere) {
  CaptureFields fields;
  fields.jsonfilename = "\"c:\\\\VELMORAN_POSE\\\\pose.json\"";
  Send(fields.Message());
  EXPECT_EQ(ReadHostFile(HostPath("velmoran_pose/pose.json")), "[1,2]");
  EXPECT_FALSE(std::filesystem::exists(HostPath("velmoran_pose/A01/3.json")));
}

TEST_F(PageBridgeTest, EmptyImageNameFailsAfterBothTextFiles) {
  CaptureFields fields;
  fields.filename = "\"\"";
  const Effects effects = Send(fields.Message());
  ASSERT_EQ(effects.size(), 4u);
  EXPECT_EQ(
      effects[2].rfind("log Exception JSON parsing: Cannot create file \"C:\\velmoran_pose\\A01\\\\\". ", 0),
      0u)
      << effects[2];
  EXPECT_TRUE(std::filesystem::exists(HostPath("velmoran_pose/A01/user.txt")));
  EXPECT_TRUE(std::filesystem::exists(HostPath("velmoran_pose/A01/3.json")));
}

TEST_F(PageBridgeTest, FailedDirectoryStepKeepsTheCurrentDirectory) {
  UseDirectory("A01");
  CaptureFields fields;
  fields.SavePath = "\"bad*name\"";
  EXPECT_EQ(Send(fields.Message()),
            (Effects{kTriggered, "log **** SavePath::C:\\velmoran_pose\\bad*name\\",
                     "log Exception JSON parsing: Invalid characters in path", kParseFailed}));
  EXPECT_EQ(bridge.CurrentSaveDir(), u"C:\\velmoran_pose\\A01\\");
}

TEST_F(PageBridgeTest, FullDiskLeavesEarlierFiles) {
  platform.files().SetDiskSpace(8);
  const Effects effects = Send(CaptureFields().Message());
  EXPECT_EQ(effects[2], "log Exception JSON parsing: Stream write error");
  EXPECT_EQ(ReadHostFile(HostPath("velmoran_pose/A01/user.txt")), "member");
}

// A second capture of image 1 that cannot be stored, over a first one that was.
struct KeptCaptureCase {
  const char* name;
  std::function<void(BridgeFixture&)> arrange;
  std::string error;  // the line after "Exception JSON parsing: ", as the shell always logged it
  const char* keptFile;
};

void PrintTo(const KeptCaptureCase& c, std::ostream* out) { *out << c.name; }

class KeptCaptures : public PageBridgeTest, public ::testing::WithParamInterface<KeptCaptureCase> {};

TEST_P(KeptCaptures, FailedCaptureLeavesTheEarlierFilesExactButCountsAsMissing) {
  const KeptCaptureCase& c = GetParam();
  CaptureFields first;
  first.index = "1";
  first.filename = "\"1.png\"";
  first.jsonfilename = "\"1.json\"";
  first.image = "\"" + std::string(400, '/') + "\"";  // 300 bytes of FF
  Send(first.Message());
  const std::vector<std::string> names{"1.json", "1.png", "user.txt"};
  std::map<std::string, std::string> before;
  for (const std::string& name : names) before[name] = ReadHostFile(HostPath("velmoran_pose/A01/" + name));

  c.arrange(*this);
  CaptureFields second = first;
  second.member_info = "\"second member\"";
  second.poseWorldLandmarks2 = "\"[3,4]\"";
  second.image = "\"" + std::string(4000, 'A') + "\"";  // 3000 zero bytes
  EXPECT_EQ(Send(second.Message()), (Effects{kTriggered, "log **** SavePath::C:\\velmoran_pose\\A01\\",
                                             "log Exception JSON parsing: " + c.error, kParseFailed}));
  EXPECT_EQ(ReadHostFile(HostPath(std::string("velmoran_pose/A01/") + c.keptFile)), before[c.keptFile]);
  std::vector<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(HostPath("velmoran_pose/A01"))) {
    present.push_back(entry.path().filename().string());
  }
  std::sort(present.begin(), present.end());
  EXPECT_EQ(present, names) << "no temporary is left behind";

  // The earlier 1.png is still there, but it is not the capture the page sent last.
  const std::string failedLine = "log 최근 저장에 실패한 이미지 파일: C:\\velmoran_pose\\A01\\\\1.png";
  EXPECT_EQ(Send(Query(1)),
            (Effects{kTriggered, "log JSON successfully parsed.::C:\\velmoran_pose\\A01\\\\1.png", failedLine,
                     "script img_send_indx_done(1,0)"}));
  for (const char* name : {"2", "3", "4"}) {
    WriteHostFile(HostPath(std::string("velmoran_pose/A01/") + name + ".png"), "png");
  }
  CaptureFields check;
  check.callMode = "\"sendAllDataCall\"";
  check.index = "4";
  check.SavePath = "\"a01\"";  // the same folder, spelt otherwise
  const Effects checked = Send(check.Message());
  ASSERT_GE(checked.size(), 3u);
  EXPECT_EQ((Effects{checked.end() - 3, checked.end()}),
            (Effects{"log 최근 저장에 실패한 이미지 파일: C:\\velmoran_pose\\a01\\\\1.png", "log 1,",
                     "script img_send_all_no(\"1,\")"}));

  // Taken again and stored: counted again.
  platform.files().SetDiskSpace(std::numeric_limits<std::uint64_t>::max());
  std::filesystem::permissions(HostPath("velmoran_pose/A01/1.png"), std::filesystem::perms::owner_all);
  EXPECT_EQ(Send(second.Message()).back(), "script img_send_indx_done(1,1)");
  EXPECT_EQ(Send(check.Message()).back(), "script img_send_all_done(\"\")");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, KeptCaptures, ::testing::Values(
    // user.txt and 1.json fit, the image's write does not.
    KeptCaptureCase{"DiskFillsDuringTheImage", [](BridgeFixture& f) { f.platform.files().SetDiskSpace(200); },
                    "Stream write error", "1.png"},
    KeptCaptureCase{"NoSpaceForUserTxt", [](BridgeFixture& f) { f.platform.files().SetDiskSpace(0); },
                    "Stream write error", "user.txt"},
    KeptCaptureCase{"ReadOnlyImage",
                    [](BridgeFixture& f) {
                      std::filesystem::permissions(f.HostPath("velmoran_pose/A01/1.png"),
                                                   std::filesystem::perms::owner_read);
                    },
                    "Cannot create file \"C:\\velmoran_pose\\A01\\\\1.png\". Access is denied.", "1.png"}),
    CaseName());
// clang-format on

TEST_F(PageBridgeTest, ImageThatDidNotFitIsNotFound) {
  platform.files().SetDiskSpace(11);  // "member" and "[1,2]"
  EXPECT_EQ(Send(CaptureFields().Message())[2], "log Exception JSON parsing: Stream write error");
  EXPECT_EQ(Send(Query(3)).back(), "script img_send_indx_done(3,0)");
}

// Names from the page that lead outside the capture root, or that the file
// system would store under another name.
struct RefusedCase {
  const char* field;  // "SavePath", "jsonfilename" or "filename"
  std::string value;  // as a JSON string literal
  const char* error = "The path is outside the capture root";
};

class RefusedNames : public PageBridgeTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedNames, FailBeforeAnythingIsCreated) {
  UseDirectory("A01");
  CaptureFields fields;
  fields.SavePath = "\"B02\"";
  const std::string field = GetParam().field;
  (field == "SavePath"       ? fields.SavePath
   : field == "jsonfilename" ? fields.jsonfilename
                             : fields.filename) = GetParam().value;
  const Effects effects = Send(fields.Message());
  ASSERT_EQ(effects.size(), 4u);
  EXPECT_EQ(effects[0], kTriggered);
  EXPECT_EQ(effects[1].rfind("log **** SavePath::C:\\velmoran_pose\\", 0), 0u);
  EXPECT_EQ(effects[2], std::string("log Exception JSON parsing: ") + GetParam().error);
  EXPECT_EQ(effects[3], kParseFailed);
  EXPECT_EQ(bridge.CurrentSaveDir(), u"C:\\velmoran_pose\\A01\\");
  // Nothing new anywhere: not outside, not even the message's own directory.
  std::vector<std::string> created;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path())) {
    created.push_back(std::filesystem::relative(entry.path(), root.path()).generic_string());
  }
  std::sort(created.begin(), created.end());
  EXPECT_EQ(created, (std::vector<std::string>{"C", "C/velmoran_pose", "C/velmoran_pose/A01"}));
}

const std::string kLongFolder(230, 'f');  // with the root and "B02\\" past the folder limit

INSTANTIATE_TEST_SUITE_P(
    PageBridge, RefusedNames,
    ::testing::Values(
        RefusedCase{"SavePath", "\"..\""}, RefusedCase{"SavePath", "\"..\\\\x\""},
        RefusedCase{"SavePath", "\"../x\""}, RefusedCase{"SavePath", "\"a\\\\..\\\\..\\\\x\""},
        RefusedCase{"SavePath", "\"..//..//x\""}, RefusedCase{"SavePath", "\"nul\""},
        RefusedCase{"jsonfilename", "\"..\\\\..\\\\x.json\""},
        RefusedCase{"jsonfilename", "\"../../x.json\""}, RefusedCase{"jsonfilename", "\"C:\\\\x.json\""},
        RefusedCase{"jsonfilename", "\"C:\\\\velmoran_pose\\\\..\\\\x.json\""},
        RefusedCase{"jsonfilename", "\"D:\\\\x.json\""}, RefusedCase{"jsonfilename", "\"C:x.json\""},
        RefusedCase{"jsonfilename", "\"\\\\x.json\""},
        RefusedCase{"jsonfilename", "\"/velmoran_pose/x.json\""},
        RefusedCase{"jsonfilename", "\"\\\\\\\\server\\\\share\\\\x.json\""},
        RefusedCase{"filename", "\"..\\\\..\\\\x.png\""},
        RefusedCase{"filename", "\"..\\\\../velmoran/errlog.txt\""}, RefusedCase{"filename", "\"con.png\""},
        // The system would cut these at the NUL: the image would overwrite
        // user.txt, or go to the NUL device.
        RefusedCase{"filename", "\"user.txt\\u0000.png\"", "The name contains a NUL character"},
        RefusedCase{"filename", "\"NUL\\u0000\"", "The name contains a NUL character"},
        RefusedCase{"jsonfilename", "\"3.json\\u0000x\"", "The name contains a NUL character"},
        RefusedCase{"filename", "\"\\ud800.png\"", "The name contains an unpaired surrogate"},
        RefusedCase{"jsonfilename", "\"\\udc00.json\"", "The name contains an unpaired surrogate"},
        RefusedCase{"filename", "\"3.png:x\"", "The name contains a stream separator"},
        RefusedCase{"filename", "\"D:\\\\x.png\"", "The name contains a stream separator"},
        RefusedCase{"jsonfilename", "\"3.json:$DATA\"", "The name contains a stream separator"},
        RefusedCase{"filename", "\"3.png.\"", "The name ends with a dot or a blank"},
        RefusedCase{"filename", "\"3.png \"", "The name ends with a dot or a blank"},
        RefusedCase{"SavePath", "\"B02.\"", "The name ends with a dot or a blank"},
        RefusedCase{"SavePath", "\"B02 \\\\x\"", "The name ends with a dot or a blank"},
        RefusedCase{"SavePath", "\"B02\\\\" + kLongFolder + "\"", "The folder path is too long"},
        // The form of the store's own temporaries, which the next write would replace.
        RefusedCase{"filename", "\"~vm0A1B2C3D\"", "The name is reserved for temporary files"},
        RefusedCase{"jsonfilename", "\"~VMdeadbeef\"", "The name is reserved for temporary files"},
        RefusedCase{"SavePath", "\"B02\\\\~vm12345678\"", "The name is reserved for temporary files"}),
    [](const ::testing::TestParamInfo<RefusedCase>& c) {
      std::string name = std::string(c.param.field) + "_";
      for (char ch : c.param.value.substr(0, 24)) {
        if (std::isalnum(static_cast<unsigned char>(ch))) name.push_back(ch);
      }
      return name + "_" + std::to_string(c.index);
    });

TEST_F(PageBridgeTest, OutsideNamesMatterOnlyWhenUsed) {
  CaptureFields fields;
  fields.callMode = "\"sendAllDataCall\"";
  fields.jsonfilename = "\"..\\\\..\\\\x.json\"";
  fields.filename = "\"..\\\\..\\\\x.png\"";
  Send(fields.Message());
  EXPECT_EQ(bridge.CurrentSaveDir(), u"C:\\velmoran_pose\\A01\\");
}

TEST_F(PageBridgeTest, SavePathStartingWithASeparatorStaysInside) {
  CaptureFields fields;
  fields.SavePath = "\"\\\\x\"";
  Send(fields.Message());
  EXPECT_EQ(bridge.CurrentSaveDir(), u"C:\\velmoran_pose\\\\x\\");
  EXPECT_TRUE(std::filesystem::is_regular_file(HostPath("velmoran_pose/x/3.png")));
}

TEST_F(PageBridgeTest, InvalidCharactersKeepTheirPrecedenceOverTheRootCheck) {
  CaptureFields fields;
  fields.SavePath = "\"..\\\\a*b\"";
  EXPECT_EQ(Send(fields.Message())[2], "log Exception JSON parsing: Invalid characters in path");
}

// The shell's start page, as the launcher chooses it when the server runs.
constexpr std::u16string_view kStartPage = u"http://localhost/www/corvale2/index.html";
const std::string kForeignLine = "log 다른 출처의 메시지를 거부했습니다: ";

struct SourceCase {
  const char* name;
  std::u16string source;  // the posting document's address
  bool accepted;
};

void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

class MessageSources : public PageBridgeTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(MessageSources, OnlyTheStartPagesOriginIsHeard) {
  const SourceCase& c = GetParam();
  const std::u16string_view source = c.source;
  EXPECT_EQ(bridge.AcceptsSource(&source, kStartPage), c.accepted);
  EXPECT_EQ(host.effects, c.accepted ? Effects{} : Effects{kForeignLine + Utf16ToUtf8(c.source)});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(PageBridge, MessageSources, ::testing::Values(
    SourceCase{"TheStartPage",              u"http://localhost/www/corvale2/index.html", true},
    SourceCase{"AnotherPageOfTheServer",    u"http://localhost/other/page.html?x=1#y", true},
    SourceCase{"SchemeAndHostInCapitals",   u"HTTP://LocalHost/www/corvale2/", true},
    SourceCase{"TheDefaultPortWritten",     u"http://localhost:80/www/", true},
    SourceCase{"AnEmptyPort",               u"http://localhost:/www/", true},
    SourceCase{"NoPath",                    u"http://localhost", true},
    SourceCase{"QueryRightAfterTheHost",    u"http://localhost?x", true},
    SourceCase{"TheLoopbackAddress",        u"http://127.0.0.1/www/corvale2/index.html", false},
    SourceCase{"TheLoopbackOfIPv6",         u"http://[::1]/www/corvale2/index.html", false},
    SourceCase{"AnotherPort",               u"http://localhost:8080/www/corvale2/index.html", false},
    SourceCase{"APortThatWrapsTo80",        u"http://localhost:65616/", false},
    SourceCase{"APortThatIsNoNumber",       u"http://localhost:8o/", false},
    SourceCase{"Https",                     u"https://localhost/www/corvale2/index.html", false},
    SourceCase{"AHostStartingWithIt",       u"http://localhost.evil/www/corvale2/index.html", false},
    SourceCase{"AHostEndingWithIt",         u"http://evillocalhost/", false},
    SourceCase{"ItsNameAsUserInformation",  u"http://localhost@evil/www/corvale2/index.html", false},
    SourceCase{"UserInformationBeforeIt",   u"http://user:pass@localhost/www/corvale2/index.html", false},
    SourceCase{"ABackslashEndsTheHost",     u"http://evil\\@localhost/", false},
    SourceCase{"ItsNameWithATrailingDot",   u"http://localhost./", false},
    SourceCase{"ItsNamePercentEncoded",     u"http://%6cocalhost/", false},
    SourceCase{"NoSlashes",                 u"http:localhost/www/", false},
    SourceCase{"ALeadingBlank",             u" http://localhost/", false},
    SourceCase{"AFile",                     u"file:///C:/www/corvale2/index.html", false},
    SourceCase{"AboutBlank",                u"about:blank", false},
    SourceCase{"ADataAddress",              u"data:text/html,<p>localhost</p>", false},
    SourceCase{"Empty",                     u"", false}),
    CaseName());
// clang-format on

TEST_F(PageBridgeTest, EitherOfTheLauncherAddressesIsTheStartPage) {
  const std::u16string_view index = kStartPage;
  const std::u16string_view folder = u"http://localhost/www/corvale2/";
  EXPECT_TRUE(bridge.AcceptsSource(&index, folder));
  EXPECT_TRUE(bridge.AcceptsSource(&folder, index));
  EXPECT_TRUE(host.effects.empty());
}

TEST_F(PageBridgeTest, UnknownOrUnreadableSourcesAreRefusedInOneLine) {
  EXPECT_FALSE(bridge.AcceptsSource(nullptr, kStartPage));
  // An address of any length, with line breaks in it, still makes one line of the log.
  const std::u16string source = u"http://evil/\r\n" + std::u16string(600, u'a');
  const std::u16string_view view = source;
  EXPECT_FALSE(bridge.AcceptsSource(&view, kStartPage));
  EXPECT_EQ(host.effects, (Effects{"log 출처를 알 수 없는 메시지를 거부했습니다.",
                                   kForeignLine + "http://evil/??" + std::string(498, 'a') + "…"}));
}

TEST_F(PageBridgeTest, OnlyFailedRepliesAreLogged) {
  host.effects.clear();
  bridge.ExecuteScriptCompleted(0, u"null", 0);
  bridge.ExecuteScriptCompleted(1, u"{\"a\":1}", 7);
  bridge.ExecuteScriptCompleted(-2147467259, u"null", 0);
  EXPECT_EQ(host.effects, (Effects{"log --- 스크립트 실행 실패: -2147467259"}));
}

}  // namespace
}  // namespace velmoran::test
