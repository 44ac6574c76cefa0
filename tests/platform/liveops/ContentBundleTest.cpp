#include "platform/liveops/ContentBundle.h"
#include "platform/encoding/Hash.h"

#include <gtest/gtest.h>

#include <string>

using platform::liveops::ContentBundle;

namespace {

ContentBundle Sample()
{
    ContentBundle bundle;
    bundle.source = ContentBundle::Source::Remote;
    bundle.version = 7;
    // Texts that look like the file's own lines must not confuse it.
    bundle.documents["Gameplay"] = "{\"models\": []}\ndocument Fake 3\nabc\nchecksum 00\n";
    bundle.documents["Empty"] = "";
    return bundle;
}

} // namespace

TEST(ContentBundleTest, RoundTripsEveryDocumentExactly)
{
    const ContentBundle bundle = Sample();
    std::string error;
    auto parsed = ContentBundle::Parse(bundle.Serialize(), &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->source, ContentBundle::Source::Remote);
    EXPECT_EQ(parsed->version, 7);
    EXPECT_EQ(parsed->fingerprint, "");
    EXPECT_EQ(parsed->documents, bundle.documents);
}

TEST(ContentBundleTest, RefusesDamagedFiles)
{
    const std::string good = Sample().Serialize();
    std::string flipped = good;
    flipped[flipped.find("models")] = 'M';

    // A length that runs past the end, with a checksum made to match.
    ContentBundle lying;
    lying.documents["A"] = "x";
    std::string body = lying.Serialize();
    body = body.substr(0, body.find("checksum "));
    const std::string forged = body.replace(body.find("A 1"), 3, "A 99");

    const std::string cases[] = {
        "",
        good.substr(0, good.size() / 2),
        good.substr(0, good.size() - 1),
        flipped,
        good + "trailing",
        forged + "checksum " + platform::Hash::ToHex(platform::Hash::Sha256(forged)) + "\n",
    };
    for (const auto& text : cases)
        EXPECT_FALSE(ContentBundle::Parse(text)) << text;
}

TEST(ContentBundleTest, FingerprintFollowsContentAndVersion)
{
    const auto docs = Sample().documents;
    auto other = docs;
    other["Empty"] = " ";
    EXPECT_EQ(ContentBundle::Fingerprint(docs, 1), ContentBundle::Fingerprint(docs, 1));
    EXPECT_NE(ContentBundle::Fingerprint(docs, 1), ContentBundle::Fingerprint(docs, 2));
    EXPECT_NE(ContentBundle::Fingerprint(docs, 1), ContentBundle::Fingerprint(other, 1));
}
