unit CommentsInBrackets;

interface

type
TLifetime = (
/// <summary>Unknown.</summary>
Unknown,
// singleton
Singleton);

const
Names: array[0..1] of string = (
'a',
// second
'b');
Types: string =
'a' +
// engines
'b';

implementation

procedure Run;
begin
Foo(1,
// why
2);
end;

end.
