// The option blocks "PowerUps" and "Fairy", in registration order.
#pragma once

struct PowerUpOptions {
    // Seconds a power-up is held (every kind but stun).
    float* myHeldSeconds;
    // Stun: seconds the other players stay stunned, and seconds the holder's icon shows.
    float* myStunSeconds;
    // Seconds a player hit by a strong holder stays stunned.
    float* myStrongHitSeconds;
    // Seconds a squashed player stays stunned.
    float* mySquashSeconds;
    float* myMagnetReach;
    // Units per second.
    float* myMagnetPull;
    // Seconds of recovering after a stun ends.
    float* myRecoverSeconds;
    // Seconds after the level start, or after the last held power-up ended, before the next fairy.
    float* myNextFairySeconds;
    // The "Fairy" block's one option, which nothing reads.
    float* myFairyUnused;
};

const PowerUpOptions& GetPowerUpOptions();
