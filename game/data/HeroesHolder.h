#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

// The registry of what the heroes, enemies and weapons look like: their icons and the templates
// of their scene objects. Hero and weapon ids are positions in the lists; enemies are found by
// their `id`. The icons are painted in code (GameIcons); the templates are registered by the
// combat and menu code under the paths named here, so an asset resolves its template only once
// that code has run.
class HeroesHolder {
public:
    // Prefix of the object-pool keys of parked menu hero models; the hero's id follows.
    static constexpr std::string_view HERO_UI_OBJECTPOOL = "HERO_UI_OBJECTPOOL";

    struct HeroAsset {
        int id = 0;
        tw::SpriteRef HeroIcon;
        std::string HeroUI;      // template path of the hero shown in menus
        std::string HeroInGame;  // template path of the hero as the player's fighter

        const tw::Template* HeroUITemplate() const { return tw::Resources::Load(HeroUI); }
        const tw::Template* HeroInGameTemplate() const { return tw::Resources::Load(HeroInGame); }
    };

    struct EnemyAsset {
        int id = 0;
        tw::SpriteRef Icon;
        std::string enemyInGame;  // template path of the enemy fighter

        const tw::Template* EnemyInGameTemplate() const { return tw::Resources::Load(enemyInGame); }
    };

    struct WeaponAsset {
        int id = 0;
        std::string weaponTemplate;  // template path of the weapon
        tw::SpriteRef weaponSprite;

        const tw::Template* WeaponTemplate() const { return tw::Resources::Load(weaponTemplate); }
    };

    std::vector<HeroAsset> ListHeroes;
    std::vector<EnemyAsset> ListEnemys;
    std::vector<WeaponAsset> ListWeapons;

    // Where the combat and menu code register each template.
    static std::string HeroUIPath(int id);
    static std::string HeroInGamePath(int id);
    static std::string EnemyInGamePath(int id);
    static std::string WeaponPath(int id);

    // The game's registry: every hero of HeroRoster, every enemy of kEnemyRoster and every
    // weapon of WeaponRoster, each with its painted icon.
    static HeroesHolder Create();
};
