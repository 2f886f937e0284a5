// The window system's request to close the program: the user closed the window. The host posts
// it in turn with the keys and mouse reports it hands out, so whatever was typed or clicked
// before the request reaches the program before it. The editor takes it and answers it as its
// quit command; a request posted while one is still waiting is the same request.
#pragma once

// Host side: the window is to close.
void PostCloseRequest();
// True while a request waits; it keeps waiting until taken.
bool CloseRequestPending();
// Takes the waiting request: true when there was one.
bool TakeCloseRequest();
