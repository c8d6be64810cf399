// The option block "Arena", in registration order.
#pragma once

struct ArenaOptions {
    int* myMaxGhosts;
    bool* myFruitModel;
    bool* myFairyModel;
    // Each frame a client-side arena plays an ambient sound when a draw below n is 0.
    int* myAmbienceOdds;
    float* myUnused;
    // Grab-a-Hat: seconds the hat keeps its holder, and between two awards to the holder.
    float* myHatLockSeconds;
    float* myHatAwardSeconds;
    bool* myCameraPlayers;
    bool* myCameraPowerUp;
    bool* myCameraFruit;
    bool* myCameraFlowers;
    bool* myCameraGhosts;
    // Camera targets in clear-the-maze levels, with the pellets.
    bool* myCameraClearTheMaze;
};

const ArenaOptions& GetArenaOptions();
