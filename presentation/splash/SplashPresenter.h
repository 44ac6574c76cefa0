#pragma once

// Lets the splash gate show its pop-up: a SplashScreenUI from the splash
// template on the core canvas, fading its logo over the splash length.
void RegisterSplashPresenter();
