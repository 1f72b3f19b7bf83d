unit AttributeSeparators;

interface

type
  TTests = class
  public
    [Test]
    procedure One;
    [TestCase('A',
      '1,2')]
    procedure Two(A, B: Integer);
  end;

implementation

procedure TTests.One;
begin
end;
[TestCase('A',
  '1,2')]
[Category('Slow')]
procedure TTests.Two(A, B: Integer);
begin
end;

end.
