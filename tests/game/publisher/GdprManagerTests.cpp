/*
 * Checks that a consent value goes to the preferences under "GDPRConsent" and is flushed in the
 * same call, and that the two legal links follow the loaded build settings. The settings must be
 * passed to Configure before the links are read.
 */
#include "engine/platform/PlayerPrefs.h"
#include "game/publisher/GdprManager.h"
#include "game/publisher/HalvaneConfig.h"
#include "game/publisher/PublisherSettings.h"
#include "tests/game/publisher/PublisherFixture.h"

#include <gtest/gtest.h>

namespace {

using HalvaneSpace::GdprManager;

class Gdpr : public PublisherTest::PublisherFixture {};

TEST_F(Gdpr, ConsentIsStoredUnderItsKeyAndFlushedAtOnce) {
    EXPECT_EQ(GdprManager::gdprConsent(), 0);
    GdprManager::setGdprConsent(1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("GDPRConsent"), 1);
    EXPECT_EQ(GdprManager::gdprConsent(), 1);
    EXPECT_FALSE(Engine::PlayerPrefs::HasPendingChanges());
}

TEST_F(Gdpr, TheLinksComeFromTheBuildSettings) {
    auto settings = HalvaneSpace::PublisherSettings::Load("content/publisher.json");
    ASSERT_TRUE(settings) << settings.error();
    HalvaneSpace::HalvaneConfig::Configure(*settings);
    EXPECT_EQ(GdprManager::gdprTermOfUseLink().rfind("https://", 0), 0u);
    EXPECT_EQ(GdprManager::gdprPrivacyPolicyLink().rfind("https://", 0), 0u);
    EXPECT_NE(GdprManager::gdprTermOfUseLink(), GdprManager::gdprPrivacyPolicyLink());
}

}  // namespace
