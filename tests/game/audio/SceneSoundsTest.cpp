// The mission's own sounds: a bullet striking a wall, the cry of a kill.
#include "game/audio/AudioManager.h"
#include "game/audio/KillSound.h"
#include "game/audio/WallHitSound.h"
#include "game/content/ContentTable.h"
#include "game/player/PlayerFixture.h"

namespace audiotest {
namespace {

using namespace engine;

class SceneSoundsTest : public playertest::PlayerFixture {
protected:
    void buildWith(const std::function<void(Scene&, AudioManager&)>& extra) {
        build([this, extra](Scene& s) {
            GameObject& o = s.createObject("AudioManager");
            effects = &o.addComponent<AudioSource>();
            manager = &o.addComponent<AudioManager>();
            for (const char* clip : {"unbox", "reload_pistol", "bullet_wall", "gun_empty", "pickup_restore_hp", "hurt",
                                     "explosion", "pickup_money"})
                manager->audioClips.push_back(content::Library::shared().sound(clip));
            cry = &o.addComponent<AudioSource>(content::Library::shared().sound("zombie_death"));
            o.addComponent<KillSound>().sound = *cry;
            extra(s, *manager);
        });
    }
    AudioSource* effects = nullptr;
    AudioSource* cry = nullptr;
    AudioManager* manager = nullptr;
};

TEST_F(SceneSoundsTest, ABulletStrikingAWallIsHeardAndOneFlyingOverABarrierIsNot) {
    buildWith([](Scene& s, AudioManager& m) {
        // Both carry the sound; only the wall stops the bullet and takes the strike.
        for (auto [name, x, layer] : {std::tuple{"Barrier", 2.0f, Layers::PassThrough}, {"Wall", 6.0f, Layers::Default}}) {
            GameObject& w = s.createObject(name);
            w.setPosition({x, -0.12f});
            w.setLayer(layer);
            w.addComponent<Collider>().setBox({0.4f, 2.0f});
            if (layer == Layers::Default) w.addComponent<WallHitSound>().audioManager = m;
        }
    });
    gun->FireBullet();
    frame(3);  // over the barrier, not yet at the wall
    EXPECT_FALSE(effects->isPlaying());
    frame(6);
    EXPECT_TRUE(effects->isPlaying());
    EXPECT_EQ(effects->clip(), manager->audioClips[2]);
}

TEST_F(SceneSoundsTest, EveryRiseOfTheKillCountCriesOnceAndANewMissionsResetDoesNot) {
    KEY::enemyKilledInCurrentMission = 5;  // kills from before this scene are not cried over
    buildWith([](Scene&, AudioManager&) {});
    frame(2);
    EXPECT_FALSE(cry->isPlaying());
    KEY::enemyKilledInCurrentMission += 2;  // two in one step
    frame(2);
    EXPECT_TRUE(cry->isPlaying());
    cry->stop();
    frame(2);
    EXPECT_FALSE(cry->isPlaying()) << "once for the step, not once a step";
    KEY::enemyKilledInCurrentMission = 0;
    frame(2);
    EXPECT_FALSE(cry->isPlaying());
    KEY::enemyKilledInCurrentMission = 1;
    frame(2);
    EXPECT_TRUE(cry->isPlaying());
}

TEST_F(SceneSoundsTest, TheBossDyingHasACryOfItsOwn) {
    GameObject* boss = nullptr;
    AudioSource* roar = nullptr;
    buildWith([&](Scene& s, AudioManager& m) {
        boss = &s.createObject("Boss");
        roar = &m.gameObject().addComponent<AudioSource>(content::Library::shared().sound("boss_death"));
        auto* cries = m.gameObject().getComponent<KillSound>();
        cries->boss = *boss;
        cries->bossSound = *roar;
    });
    KEY::enemyKilledInCurrentMission += 1;  // a zombie, the boss still there
    frame(2);
    EXPECT_TRUE(cry->isPlaying());
    EXPECT_FALSE(roar->isPlaying());
    cry->stop();
    engine.scene().destroy(*boss);
    KEY::enemyKilledInCurrentMission += 1;  // as the boss counts its own death
    frame(2);
    EXPECT_TRUE(roar->isPlaying());
    EXPECT_FALSE(cry->isPlaying());
}

}  // namespace
}  // namespace audiotest
