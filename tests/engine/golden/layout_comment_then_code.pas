unit CommentThenCode;

interface

implementation

procedure Run;
begin
Foo(A,
{ name= } B);
X := 1;
end;

end.
