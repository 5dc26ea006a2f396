#pragma once

// What the generated "ccs" and "cc.CSLoader" functions call in place of a
// few engine members.

// Ends the engine's singleton and forgets the script engine's proxies of
// it: a proxy taken before reads as null ("invalid 'cobj'") from then on.
void destroyTimelineCacheForScripts();
void destroySceneReaderForScripts();
void destroyLoaderForScripts();
