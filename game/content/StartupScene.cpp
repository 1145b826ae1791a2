#include "game/content/StartupScene.h"

#include "game/services/ServiceManagers.h"

#include "engine/core/GameObject.h"
#include "engine/platform/CaBundle.h"
#include "game/data/AssetPaths.h"
#include "game/data/DataGameManager.h"
#include "game/progression/StartGameBar.h"
#include "game/progression/TitleScreen.h"
#include "game/rewards/TimeRewardCore.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/SaveTroubleNotice.h"
#include "game/ui/menus/ExitGame.h"

namespace {

void AddDataManager(const GameStartSettings& settings) {
    DataGameManager& data =
        tw::GameObject::Create("DataGameManager").AddComponent<DataGameManager>();
    data.loadServer = settings.loadServer;
    data.serverBaseUrl = settings.dataServerUrl;
    data.serverTimeoutSeconds = settings.dataServerTimeoutSeconds;
    const std::filesystem::path dir = settings.assetDir.empty() ? AssetDir() : settings.assetDir;
    data.ReadShippedAssets(dir / "tables");
    // Only the data server needs TLS; a phone has nothing else to check it against.
    if (settings.loadServer) data.caBundlePem = tw::ReadCaBundle(dir / tw::kShippedCaBundle);
    // The wallet's counting sounds; the audio manager lives as long as the data manager.
    data.wallet().sounds.addGold = [] {
        if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->PlayAddGoldSound();
    };
    data.wallet().sounds.addGem = [] {
        if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->PlayAddGemSound();
    };
    data.wallet().sounds.subGoldGem = [] {
        if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->PlaySubGoldGem();
    };
}

}  // namespace

void BuildStartupScene(const GameStartSettings& settings) {
    // Woken in this order: the tables and the record are in place before anything else wakes.
    AddDataManager(settings);
    tw::GameObject::Create("AudioManager").AddComponent<AudioManager>();

    // The reward clock counts from its first frame for the rest of the run.
    tw::GameObject::Create("TimeRewardCore").AddComponent<UI::TimeRewardCore>().isSingleton = true;
    // The platform services' managers (QuillManager, IAPManager) go on this object.
    AddServiceManagers(tw::GameObject::Create("Services"), settings.developerKeys);

    // The back key, in the menu and in the match.
    UI::ExitGame::Create();
    // Tells the player when progress cannot be written (a full disk), over every scene.
    UI::SaveTroubleNotice::Create();

    StartGameBar& bar = BuildTitleScreen();
    bar.toSceneName = settings.firstScene;
}
