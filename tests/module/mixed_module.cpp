// Imports the module, and takes and makes the stacks of a file that includes the header.
import stack;

int sumFromTheModule(const Stack<int>& stack)
{
    int sum = 0;
    for (int item : stack.fromTop())
        sum += item;
    return sum;
}

Stack<int> madeByTheModule()
{
    Stack<int> stack;
    stack.push(6);
    stack.push(7);
    return stack;
}
