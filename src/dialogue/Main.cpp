// The entry point of hearthledger (a placeholder until the dialogue lands).
int main() { return 0; }
