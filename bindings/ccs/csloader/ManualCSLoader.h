#pragma once

// Ends the loader and forgets the script engine's proxy of it: a proxy
// taken before reads as null ("invalid 'cobj'") from then on.
void destroyLoaderForScripts();
