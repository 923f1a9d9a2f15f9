#pragma once

// Scene indices of the game: every scene load uses one of these.
namespace SceneIndex {
inline constexpr int MainMenu = 0;
inline constexpr int MissionSelection = 1;
inline constexpr int Shop = 2;
inline constexpr int Mission1 = 3;
inline constexpr int Mission2 = 4;
inline constexpr int Mission3 = 5;
inline constexpr int Mission4 = 6;
inline constexpr int Credits = 7;
inline constexpr int MissionResults = 8;
inline constexpr int GameEnd = 10;
// A map of the player's own (CustomMap), played as a mission.
inline constexpr int CustomMap = 11;
// The endless night: the choice of map, then (after the shop) the run itself.
inline constexpr int EndlessMaps = 12;
inline constexpr int EndlessNight = 13;
}  // namespace SceneIndex
