// The option block "Ghost", in registration order.
#pragma once

struct GhostOptions {
    float* myChargeSpeed;
    float* mySpeed;
    // How far ahead of its target the ambusher aims.
    float* myAmbushLead;
    float* myChargeWait;
    float* myModelScale;
    bool* myTemporaryModels;
    // The fraction of the way turned towards the wanted heading each step.
    float* myTurnFraction;
    // Seconds of emerging and of sinking.
    float* myRiseSeconds;
    // Depth below home while waiting, and the height risen or sunk.
    float* myRiseHeight;
    float* myWanderTurnRate;
    float* mySpinRate;
    float* myModelHeight;
    float* myEyesHeight;
    float* myScaredSpeedFactor;
    float* myNamedSpeedFactor;
    float* myGangRadiusFactor;
    float* myWizardRadiusFactor;
    float* myHeightGrowth;
    float* myCastSeconds;
    float* myShrinkSeconds;
    float* myFireballSpeed;
    float* myGroundSearchHeight;
    bool* myKeepStepOnSlopes;
};

const GhostOptions& GetGhostOptions();
