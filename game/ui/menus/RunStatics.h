#pragma once

// The game's state that lives for the whole run outside any object, each named where it is
// declared: the match flags GameplayManager::EndGame and PreparedEnds, the loading bar's
// LoadingBar::toSceneName and the object pools (ObjectPool). The singletons' instances are
// handles that read empty once their object is gone, the event hub's and GameManager's
// callbacks are removed by the widgets that added them, and the sprites live in the engine's
// atlas; none of those needs a reset.
//
// Puts every one of them back as a new process starts them: for tests, which run many games in
// one process.
void ResetRunStatics();
