/*
 * Parses JSON texts into the content store's record types and compares the fields with what was
 * written. The first tests cover complete documents, and bundle information is also sent through
 * ToJson and back. The others pin down the parsing rules the records rely on: members that are
 * absent or null leave their fields empty, names match to the letter, blank text is no record, and
 * a value of the wrong shape is an error that says where it stands.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "content_store/records/data_set_info.h"
#include "content_store/records/init_file.h"
#include "content_store/records/news_file.h"
#include "content_store/records/serialized_bundle_info.h"
#include "platform/json/json_mapper.h"

namespace Orvanta::SceneManagement {
namespace {

using Strings = std::vector<std::string>;

// Every member the server writes, each with a value of its own, so that a field declared under
// a wrong name or not at all stays empty and shows.
TEST(RecordsJsonTest, EveryMemberOfADatasetDescriptionFillsItsField) {
  // Members that occur on several levels differ in value: metaType is 3, 4 and 5 and meta is "m",
  // "tm" and "im" for dataset, target and image. A value that landed on the wrong level would
  // therefore show.
  const auto result = platform::FromJson<DataSetInfo>(R"({
    "datasetName": "Magazine", "title": "Spring issue", "imagePath": "Images/spring.png",
    "focusPoint": 0.25, "description": "Pages 1 to 40", "websiteUrl": "https://example.org/spring",
    "metaType": 3, "meta": "m",
    "dataset": {"targets": [
      {"name": "Cover", "uid": "t1", "metaType": 4, "meta": "tm", "autoLoadContent": true,
       "images": [{"path": "Targets/cover.jpg", "name": "front", "size": 0.21,
                   "position": [1, 2, 3], "rotation": [0, 0, 0.5, 0.75], "scale": [2, 2, 2],
                   "uid": "i1", "metaType": 5, "meta": "im"}]},
      {"name": "Back"}
    ]}
  })");
  // This has to stop the test on failure, because everything below reads the record through
  // Value().
  ASSERT_TRUE(result.HasRecord()) << result.Error();
  const DataSetInfo& info = result.Value();
  EXPECT_EQ(info.datasetName, "Magazine");
  EXPECT_EQ(info.title, "Spring issue");
  EXPECT_EQ(info.imagePath, "Images/spring.png");
  EXPECT_FLOAT_EQ(info.focusPoint, 0.25f);
  EXPECT_EQ(info.description, "Pages 1 to 40");
  EXPECT_EQ(info.websiteUrl, "https://example.org/spring");
  EXPECT_EQ(info.metaType, 3);
  EXPECT_EQ(info.meta, "m");
  // The size is asserted before the list is indexed; reading targets[0] or targets[1] of a shorter
  // vector would be undefined behaviour.
  ASSERT_EQ(info.dataset.targets.size(), 2u);

  const TargetInfo& cover = info.dataset.targets[0];
  EXPECT_EQ(cover.name, "Cover");
  EXPECT_EQ(cover.uid, "t1");
  EXPECT_EQ(cover.metaType, 4);
  EXPECT_EQ(cover.meta, "tm");
  EXPECT_TRUE(cover.autoLoadContent);
  ASSERT_EQ(cover.images.size(), 1u);
  const ImageTargetInfo& image = cover.images[0];
  EXPECT_EQ(image.path, "Targets/cover.jpg");
  EXPECT_EQ(image.name, "front");
  // 0.21 has no exact binary form, hence the comparison with a small tolerance. The array elements
  // below, such as 0.5 and 0.75, do have one and are compared exactly.
  EXPECT_FLOAT_EQ(image.size, 0.21f);
  EXPECT_EQ(image.position, (std::array<float, 3>{1, 2, 3}));
  // Four numbers in the order of the text, against three for position and scale. The values are
  // unequal at the end, so a changed order would show.
  EXPECT_EQ(image.rotation, (std::array<float, 4>{0, 0, 0.5f, 0.75f}));
  EXPECT_EQ(image.scale, (std::array<float, 3>{2, 2, 2}));
  EXPECT_EQ(image.uid, "i1");
  EXPECT_EQ(image.metaType, 5);
  EXPECT_EQ(image.meta, "im");

  // Members left out leave their fields empty, lists included.
  const TargetInfo& back = info.dataset.targets[1];
  EXPECT_EQ(back.name, "Back");
  EXPECT_TRUE(back.images.empty());
  EXPECT_FALSE(back.autoLoadContent);
}

TEST(RecordsJsonTest, EveryMemberOfTheStartUpAndNewsDocumentsFillsItsField) {
  // The two dataset lists differ in length, so that filling one from the other's member would be
  // noticed.
  const auto init = platform::FromJson<InitFile>(R"({
    "minVersion": "1.2.3", "pathToNewsFile": "News/news.json",
    "pathsToLoadedDatasets": ["magazine"], "pathsToAllDatasets": ["magazine", "atlas"]})");
  ASSERT_TRUE(init.HasRecord()) << init.Error();
  EXPECT_EQ(init.Value().minVersion, "1.2.3");
  EXPECT_EQ(init.Value().pathToNewsFile, "News/news.json");
  EXPECT_EQ(init.Value().pathsToLoadedDatasets, Strings{"magazine"});
  // The extra parentheses are needed: braces do not protect a comma from the preprocessor, which
  // would split the list into two macro arguments.
  EXPECT_EQ(init.Value().pathsToAllDatasets, (Strings{"magazine", "atlas"}));

  const auto news = platform::FromJson<NewsFile>(R"({
    "version": 7, "title": "New pages", "imagePath": "News/n.png", "imageHeight": 320.5,
    "message": "Two new datasets", "shown": true})");
  ASSERT_TRUE(news.HasRecord()) << news.Error();
  EXPECT_EQ(news.Value().version, 7);
  EXPECT_EQ(news.Value().title, "New pages");
  EXPECT_EQ(news.Value().imagePath, "News/n.png");
  EXPECT_FLOAT_EQ(news.Value().imageHeight, 320.5f);
  EXPECT_EQ(news.Value().message, "Two new datasets");
  EXPECT_TRUE(news.Value().shown);
}

TEST(RecordsJsonTest, BundleInformationKeepsEveryFieldThroughItsTextForm) {
  // Designated initialisers must follow the order in which the struct declares its members, so
  // reordering SerializedBundleInfo stops this from compiling. Each string differs from the
  // others, which makes swapped fields visible.
  const SerializedBundleInfo info{.pathToBundle = "content/magazine/cover",
                                  .pathToServer = "http://content.test",
                                  .pathToImage = "unused",
                                  .assetBundleHash = "0123456789abcdef0123456789abcdef",
                                  .fileSize = 123456};
  const auto back = platform::FromJson<SerializedBundleInfo>(platform::ToJson(info));
  ASSERT_TRUE(back.HasRecord()) << back.Error();
  EXPECT_EQ(back.Value().pathToBundle, info.pathToBundle);
  EXPECT_EQ(back.Value().pathToServer, info.pathToServer);
  EXPECT_EQ(back.Value().pathToImage, info.pathToImage);
  EXPECT_EQ(back.Value().assetBundleHash, info.assetBundleHash);
  EXPECT_EQ(back.Value().fileSize, info.fileSize);
}

TEST(RecordsJsonTest, ADescriptionWithoutTargetsHasAnEmptyTargetList) {
  // The list can be missing in three ways: no dataset at all, a dataset without targets, and
  // targets given as null. The null counts as absent and not as a wrong type, so each text still
  // yields a record.
  for (const char* text : {R"({"datasetName": "a"})", R"({"datasetName": "a", "dataset": {}})",
                           R"({"datasetName": "a", "dataset": {"targets": null}})"}) {
    SCOPED_TRACE(text);
    const auto result = platform::FromJson<DataSetInfo>(text);
    ASSERT_TRUE(result.HasRecord()) << result.Error();
    EXPECT_TRUE(result.Value().dataset.targets.empty());
  }
}

TEST(RecordsJsonTest, MemberNamesMatchExactlyAndOthersAreIgnored) {
  // Two names that differ from the real one only in case carry "9", and an unknown member holds a
  // list. None of them may disturb the result or turn it into an error.
  const auto result = platform::FromJson<InitFile>(
      R"({"MinVersion": "9", "minversion": "9", "extra": [1], "minVersion": "2"})");
  ASSERT_TRUE(result.HasRecord()) << result.Error();
  EXPECT_EQ(result.Value().minVersion, "2");
}

TEST(RecordsJsonTest, EmptyTextIsNoRecordAndAWrongTypeIsAnError) {
  // Blank text, with or without white space, has an outcome of its own, so that a caller can tell
  // an empty document from a damaged one.
  EXPECT_TRUE(platform::FromJson<InitFile>("").IsNoRecord());
  EXPECT_TRUE(platform::FromJson<NewsFile>("  \n").IsNoRecord());

  // The position has two numbers where the field takes three. The error must give the full way to
  // it, list indices included, since a long description can hold many positions.
  const auto wrong = platform::FromJson<DataSetInfo>(
      R"({"dataset": {"targets": [{"images": [{"position": [1, 2]}]}]}})");
  ASSERT_TRUE(wrong.IsError());
  EXPECT_NE(wrong.Error().find("dataset.targets[0].images[0].position"), std::string::npos)
      << wrong.Error();
}

}  // namespace
}  // namespace Orvanta::SceneManagement
