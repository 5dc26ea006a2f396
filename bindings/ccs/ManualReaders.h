#pragma once

// Ends the scene reader and forgets the script engine's proxy of it: a
// proxy taken before reads as null ("invalid 'cobj'") from then on.
void destroySceneReaderForScripts();
