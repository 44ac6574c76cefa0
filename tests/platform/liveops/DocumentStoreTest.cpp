#include "platform/liveops/DocumentStore.h"

#include "tests/platform/liveops/LiveOpsTestKit.h"

#include <map>
#include <string>

using platform::liveops::DocumentStore;

namespace {

class DocumentStoreTest : public LiveOpsFolders {
protected:
    void SetUp() override
    {
        LiveOpsFolders::SetUp();
        Ship("A.json", "{\"a\": 1}");
        Ship("B.json", "{\"b\": 1}");
        Ship("version.txt", "3\n");
    }

    DocumentStore Open() const
    {
        DocumentStore store(Content(), Data(), {"A", "B"});
        store.Load();
        return store;
    }
};

TEST_F(DocumentStoreTest, FirstStartUsesShippedDocumentsAndKeepsALocalCopy)
{
    DocumentStore first = Open();
    EXPECT_EQ(first.Origin(), "shipped documents");
    EXPECT_EQ(first.Version(), 3);
    EXPECT_EQ(first.Document("A"), "{\"a\": 1}");
    EXPECT_TRUE(platform::Files::Exists(first.LocalCopyPath()));

    DocumentStore second = Open();
    EXPECT_EQ(second.Origin(), "local copy");
    EXPECT_EQ(second.Documents(), first.Documents());
}

TEST_F(DocumentStoreTest, DownloadedDocumentsOutliveRestartsAndNewShippedOnes)
{
    DocumentStore store = Open();
    const std::map<std::string, std::string> remote = {{"A", "{\"a\": 2}"}, {"B", "{\"b\": 1}"}};
    EXPECT_EQ(store.Adopt(remote, 9), 1);

    Ship("A.json", "{\"a\": 5}");  // a new build
    DocumentStore again = Open();
    EXPECT_EQ(again.Origin(), "local copy");
    EXPECT_EQ(again.Version(), 9);
    EXPECT_EQ(again.Document("A"), "{\"a\": 2}");
}

TEST_F(DocumentStoreTest, ACopyOfOlderShippedDocumentsGivesWayToTheNewOnes)
{
    Open();
    Ship("B.json", "{\"b\": 2}");
    DocumentStore store = Open();
    EXPECT_EQ(store.Origin(), "shipped documents");
    EXPECT_EQ(store.Document("B"), "{\"b\": 2}");
    EXPECT_EQ(Open().Origin(), "local copy");
}

TEST_F(DocumentStoreTest, ADamagedCopyFallsBackToTheShippedDocuments)
{
    DocumentStore store = Open();
    store.Adopt({{"A", "{}"}, {"B", "{}"}}, 4);
    ASSERT_TRUE(platform::Files::WriteAtomic(store.LocalCopyPath(), "timber-tumble liveops content 1\nsource rem"));

    DocumentStore again = Open();
    EXPECT_EQ(again.Origin(), "shipped documents");
    EXPECT_EQ(again.Document("A"), "{\"a\": 1}");
    EXPECT_TRUE(Logged(platform::PlatformLog::Level::Warning, "local copy unusable"));
}

TEST_F(DocumentStoreTest, UnsafeNamesAreNeverRead)
{
    Ship("secret.json", "{}");
    DocumentStore store(Content() / "sub", Data(), {"../secret", "A"});
    store.Load();
    EXPECT_EQ(store.Names(), std::vector<std::string>{"A"});
    EXPECT_FALSE(store.Document("../secret"));
}

TEST(DocumentStoreVersionTest, ParsesOnlyPlainNumbers)
{
    EXPECT_EQ(DocumentStore::ParseVersion("12"), 12);
    EXPECT_EQ(DocumentStore::ParseVersion(" 4\r\n"), 4);
    for (const char* bad : {"", " ", "x", "1.5", "-1", "3 4", "99999999999"})
        EXPECT_FALSE(DocumentStore::ParseVersion(bad)) << bad;
}

} // namespace
